#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An object on the Java side of an Android package.
class JavaObject {
public:
    using Argument = std::variant<int, std::string>;

    virtual ~JavaObject() = default;
    virtual void Call(std::string_view method, const std::vector<Argument>& arguments) = 0;
};

// The way to the Java side, where the payment apps are started.
class JavaBridge {
public:
    // The Java side answers on the main thread, with the name of an operation and one text.
    using Receiver = std::function<void(const std::string& operation, const std::string& text)>;

    virtual ~JavaBridge() = default;

    // By the constructor without arguments; null when the package has no such class.
    virtual std::unique_ptr<JavaObject> Make(std::string_view class_name) = 0;
    virtual void SetReceiver(Receiver receiver) = 0;

    // Null in a build that has none.
    static JavaBridge* Current() { return _current.get(); }
    static void Install(std::unique_ptr<JavaBridge> bridge) { _current = std::move(bridge); }

private:
    static inline std::unique_ptr<JavaBridge> _current;
};
