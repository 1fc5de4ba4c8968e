#pragma once

#include <string>

// A folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// Makes a run repeatable and keeps it on this machine: English, seeded rolls, no outside servers, and the tests' own
// content laid over the game's.
void EnterSandbox(int seed = 1);
