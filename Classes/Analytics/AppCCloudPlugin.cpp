#include "Analytics/AppCCloudPlugin.h"

void AppCCloudPlugin::setOptions(int) {}

void AppCCloudPlugin::setMK_iOS(const char*) {}

bool AppCCloudPlugin::start() { return false; }
