#pragma once

#include <memory>

class AppDelegate;

// Connects the other applications' answers (the client-library peers) to the application's
// incoming open-URL entry.
void connectIncomingURLs();

// What main does, without running the loop: the application launched from the main storyboard
// with AppDelegate. The simulator and tests call this, then drive the loop themselves.
std::shared_ptr<AppDelegate> launchApplication();

// main's body: launch, then run the main loop until the application ends; the exit code.
int appMain(int argc, char** argv);
