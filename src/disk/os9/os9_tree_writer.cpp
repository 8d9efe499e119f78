#include "disk/commit.h"

namespace brindle {

CommitOutcome CommitOs9(Session&) { return {false, "not yet"}; }

}  // namespace brindle
