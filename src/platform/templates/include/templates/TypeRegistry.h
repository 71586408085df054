#pragma once
// Every component type registers its name, a factory and its public fields once; templates create
// components by name through it and the driver reads fields through it.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/Component.h"
#include "templates/ComponentType.h"
#include "templates/FieldCodec.h"

namespace ov {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, JsonView, LoadContext&)> read;
    std::function<std::string(const Component&)> write;
};

/// A public handler that templates may bind by name (a button's click, a drop-down's change).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;           // handlers taking nothing
    std::function<void(Component&, int)> callInt;   // handlers taking an int (or a bool as 0/1)
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name, std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;  // in registration order
    std::map<std::string, TypeInfo*, std::less<>> byName_;
};

/// Declares the fields of component type T.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        info_.fields.push_back(FieldInfo{
            name,
            [member](Component& c, JsonView v, LoadContext& ctx) {
                return FieldCodec<F>::Read(v, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); }});
        return *this;
    }

    /// An enum field written as one of NAMES (numbers are accepted too).
    template <class E>
    TypeBuilder& Enum(const char* name, E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
        info_.fields.push_back(FieldInfo{
            name,
            [member, table](Component& c, JsonView v, LoadContext& ctx) {
                if (v.IsInteger()) {
                    static_cast<T&>(c).*member = static_cast<E>(v.AsInteger());
                    return true;
                }
                if (v.IsString()) {
                    for (const auto& [n, e] : table)
                        if (n == v.AsString()) {
                            static_cast<T&>(c).*member = e;
                            return true;
                        }
                }
                std::string allowed;
                for (const auto& [n, e] : table) allowed += (allowed.empty() ? "" : ", ") + n;
                ctx.Fail("expected one of " + allowed + ", got " + v.Describe());
                return false;
            },
            [member, table](const Component& c) {
                for (const auto& [n, e] : table)
                    if (e == static_cast<const T&>(c).*member) return JsonQuote(n);
                return std::to_string(static_cast<long long>(static_cast<const T&>(c).*member));
            }});
        return *this;
    }

    /// A handler templates may call by name.
    TypeBuilder& Method(const char* name, void (T::*method)()) {
        info_.methods.push_back(MethodInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(); },
                                           [method](Component& c, int) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(int)) {
        info_.methods.push_back(MethodInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(0); },
                                           [method](Component& c, int v) { (static_cast<T&>(c).*method)(v); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(bool)) {
        info_.methods.push_back(MethodInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(false); },
                                           [method](Component& c, int v) { (static_cast<T&>(c).*method)(v != 0); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

/// Registers T under NAME at static initialisation, with fields declared by DECLARE.
template <class T>
struct ComponentRegistrar {
    ComponentRegistrar(const char* name, void (*declare)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::Instance().Add(name, [] { return std::unique_ptr<Component>(new T()); });
        TypeBuilder<T> builder(info);
        if (declare) declare(builder);
    }
};

}  // namespace ov

/// In the component's .cpp: registers it with the fields that the function body declares on `t`.
#define OV_REGISTER_COMPONENT(Type, ...) \
    static const ::ov::ComponentRegistrar<Type> ov_registrar_##Type(#Type, __VA_ARGS__)
