#pragma once

#include <string>

// What an app store's SDK is told about the player. Its times are the device's, in seconds since the year 1.
struct RoleDataReport {
    static constexpr int kRoleCreated = 2;
    static constexpr int kGameEntered = 3;
    static constexpr int kLeaving = 5;

    int data_type = 0;
    int money = 1;
    std::string role_create_time;
    std::string role_id;
    std::string role_name;
    std::string role_level;
    std::string role_level_up_time;
    int server_id = 1;
    std::string server_name = "u_server1";
};
