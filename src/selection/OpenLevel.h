#pragma once
// The highest open level as the lists see it: the game manager's GetOpenLevel.
class OpenLevel {
public:
    /// GetOpenLevel of the game manager; the stored record itself while the game manager is not
    /// built into the program.
    static int Get();
};
