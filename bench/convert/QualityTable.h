#pragma once
// The engine's picture quality against the ffmpeg program's on the same jobs: the clips the
// engine's tests make, odd sizes and broadcast rates with 48 kHz sound, each in the WMV 7, WMV 8
// and Zune profiles at the same bit rate.

#include <string>

// Converts each clip (made once in `folder`) both ways with `self` as the engine's child and
// prints PSNR and file sizes side by side; true when every engine file is within 0.5 dB of the
// program's and no more than 5 % larger.
bool RunQualityTable(const std::string& self, const std::string& folder);
