#pragma once
// Methods of components that templates may bind to UI events by name ("onClick": the settings
// screen's OnCloseSettingClick). Each bindable method is registered once, next to its component's
// registration:
//     OV_UI_METHOD(UISetting, OnCloseSettingClick);        // void OnCloseSettingClick()
//     OV_UI_METHOD(UISetting, OnLanguageDropDownChange);   // void OnLanguageDropDownChange(int)
// A method takes nothing, or one int, float, bool or std::string (the event's value).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ov {

class Component;

class UIMethods {
public:
    struct Entry {
        std::function<void(Component&)> call;  // no argument
        std::function<void(Component&, int)> callInt;
        std::function<void(Component&, float)> callFloat;
        std::function<void(Component&, bool)> callBool;
        std::function<void(Component&, const std::string&)> callString;
    };

    static const Entry* Find(std::string_view type, std::string_view method);

    template <class T>
    static void Register(const char* type, const char* method, void (T::*fn)()) {
        Slot(type, method).call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    }
    template <class T>
    static void Register(const char* type, const char* method, void (T::*fn)(int)) {
        Slot(type, method).callInt = [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); };
    }
    template <class T>
    static void Register(const char* type, const char* method, void (T::*fn)(float)) {
        Slot(type, method).callFloat = [fn](Component& c, float v) { (static_cast<T&>(c).*fn)(v); };
    }
    template <class T>
    static void Register(const char* type, const char* method, void (T::*fn)(bool)) {
        Slot(type, method).callBool = [fn](Component& c, bool v) { (static_cast<T&>(c).*fn)(v); };
    }
    template <class T, class S>
        requires std::is_same_v<S, std::string> || std::is_same_v<S, const std::string&>
    static void Register(const char* type, const char* method, void (T::*fn)(S)) {
        Slot(type, method).callString = [fn](Component& c, const std::string& v) { (static_cast<T&>(c).*fn)(v); };
    }

private:
    static Entry& Slot(std::string_view type, std::string_view method);
};

}  // namespace ov

/// In a component's .cpp: lets templates bind Type::Method to UI events.
#define OV_UI_METHOD(Type, Method) \
    static const bool ov_ui_method_##Type##_##Method = (::ov::UIMethods::Register(#Type, #Method, &Type::Method), true)
