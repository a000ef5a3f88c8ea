// The precompiled header of test programs: that of the libraries, the test
// paths, GoogleTest and, for programs that link Qt Test, QTest.
#pragma once

#include "kx_pch.h"

// Every test file sees where the source and build trees are.
#include "support/test_paths.h"

#include <gtest/gtest.h>

#if defined(QT_TESTLIB_LIB)
#include <QSignalSpy>
#include <QTest>
#endif
