#pragma once

// The program's own release number, shown in the about box and compared with
// the version service's answer.
inline constexpr const char* ProgramVersion = "0.7.0";
