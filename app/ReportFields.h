#pragma once
// Report fields that watch the running game from outside (pause, open panels, where the ghosts
// are), for --report and --trace.
namespace HollowHouse {
void RegisterReportFields();
}
