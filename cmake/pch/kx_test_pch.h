// The precompiled header of test programs: that of the libraries, GoogleTest
// and, for programs that link Qt Test, QTest.
#pragma once

#include "kx_pch.h"

#include <gtest/gtest.h>

#if defined(QT_TESTLIB_LIB)
#include <QSignalSpy>
#include <QTest>
#endif
