#pragma once
// The trust check of shared folders lives with the other file helpers.
#include "common/files/trusted_files.h"
