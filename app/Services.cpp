#include "app/Services.h"

namespace HollowHouse {

void RegisterServices() {}

} // namespace HollowHouse
