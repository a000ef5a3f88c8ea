#include "client/ui/records_mime_data.h"
