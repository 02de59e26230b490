#include "components/SevenSegment.h"

namespace SevenSegment {

void Register() { fw::RegisterResources(Resources()); }

} // namespace SevenSegment
