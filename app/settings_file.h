// KOR.ini in the current folder: read once at start, written when the Map window closes.
#pragma once

#include "app/settings.h"

// The file's settings; the defaults when it is missing or cannot be read.
Settings ReadSettingsFile();

// Replaces the file whole, so that a failure at any point leaves the old one; failures are silent.
void WriteSettingsFile(const Settings& settings);
