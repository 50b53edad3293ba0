/*
 * Registers the call-back recorder as a Behaviour component with an empty type description.
 */
#include "PhysicsFixture.h"

HH_REGISTER_COMPONENT(TestSupport::ContactLog, Platform::Behaviour)
void TestSupport::ContactLog::RegisterType(Platform::TypeBuilder<ContactLog>&) {}
