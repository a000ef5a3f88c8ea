// A pass plug-in library has nothing to run in the tests: its version
// information is what they read.
extern "C" int KxPassPluginFixture() { return 13; }
