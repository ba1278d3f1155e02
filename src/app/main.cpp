#include "platform/core/Engine.h"
int main() { platform::Engine e; e.RunFrames(1); return 0; }
