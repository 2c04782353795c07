// The program's name, version and the caption by which a running instance is found.
#pragma once

// The application title.
inline constexpr const char* KavendaApplicationTitle = "Kavenda";
// The main window's caption; a second start finds the running instance by it.
inline constexpr const char* KavendaProgramVersion = "Kavenda v. 5.1  [64bit]";
