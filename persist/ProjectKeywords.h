#pragma once
// The keyword lines of the project file, compared byte for byte.

namespace project {

constexpr const char kImagePath[] = "/IMAGEPATH";
constexpr const char kRulerList[] = "/RULERLIST";
constexpr const char kComment[] = "/COMMENT";
constexpr const char kDistanceData[] = "/DISTANCEDATA";
constexpr const char kData[] = "/DATA";
constexpr const char kOption[] = "/OPTION";
constexpr const char kEnd[] = "/END";
// The extension blocks after "/END".
constexpr const char kCalibration[] = "/CALIBRATION";
constexpr const char kRelativeImage[] = "/RELATIVEIMAGE";

}  // namespace project
