#pragma once

#include <functional>
#include <memory>
#include <string>

// What an app store is told about the player. Its times are the device's, in seconds since the year 1.
struct RoleDataReport {
    static constexpr int kRoleCreated = 2, kGameEntered = 3, kLeaving = 5;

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

// The fields are spelt as the stores spell them.
struct ChannelPayRequest {
    std::string productId, productName, productDesc;
    int price = 0;  // whole yuan
    int buyNum = 0, coinNum = 0;
    std::string serverId, serverName;
    std::string roleId, roleName;
    int roleLevel = 0;
    std::string payNotifyUrl, vip, extension;
};

struct ChannelLoginResult {
    bool success = false;
    bool switched_account = false;
    std::string user_id;
};

struct ChannelPayResult {
    bool success = false;
    std::string message;
};

// An app store's own login and payment. Results arrive later, on the main thread, through the handlers.
class Channel {
public:
    struct Handlers {
        std::function<void(const ChannelLoginResult&)> login;
        std::function<void(const ChannelPayResult&)> pay;
        std::function<void()> logout;
    };

    virtual ~Channel() = default;

    virtual void Initialise() = 0;
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Login() = 0;
    virtual void Pay(const ChannelPayRequest& request) = 0;
    virtual void SubmitGameData(const RoleDataReport& report) = 0;
    // True when the store takes over, and asks the player itself.
    virtual bool Exit() = 0;

    // Null in a build that has none.
    static Channel* Current() { return _current.get(); }
    static void Install(std::unique_ptr<Channel> channel) { _current = std::move(channel); }

private:
    static inline std::unique_ptr<Channel> _current;
};
