#pragma once
// The Qt application object of a test program and waiting on its event
// loop: a test runs the loop until what it waits for has happened, with a
// deadline instead of a sleep.
#include <QCoreApplication>
#include <functional>

namespace kx::test {

// The QCoreApplication of the test program, made on first use.
QCoreApplication& QtApp();

// Runs the event loop until done() is true or timeoutMs passed; done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000);

// Runs the event loop until every event posted so far (and what they post
// in turn, up to rounds times) has been handled.
void DrainEvents(int rounds = 20);

}  // namespace kx::test
