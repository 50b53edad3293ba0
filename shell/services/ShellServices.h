#pragma once
// Installs the services behind Ordvane::AdController: the advertising logic (AdsManager) over
// the local advertising and consent stand-ins, remote configuration and analytics, the store,
// rating, sharing, the cross-promotion and notifications, each over its local stand-in.
// The components themselves sit on the AdController object of the scenes.
namespace Shell {

void InstallLocalServices();
// The application came back to the foreground (from the background or a minimised window):
// shows the app-open advertisement when one is ready.
void OnAppReturnedToForeground();

} // namespace Shell
