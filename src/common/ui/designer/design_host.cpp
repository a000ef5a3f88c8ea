#include "common/ui/designer/design_host.h"
