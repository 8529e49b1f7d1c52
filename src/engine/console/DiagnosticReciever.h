#pragma once

#include "base/Instances.h"

namespace mirel::engine {

/// Lets a tool on the same machine run console lines.
// TODO: the endpoint, and the commands "echo", "log" and "tail".
class DiagnosticReciever : public Tracked, public Singleton<DiagnosticReciever> {};

} // namespace mirel::engine
