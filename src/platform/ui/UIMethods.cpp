/*
 * Keeps one table of bindable methods keyed by type and method name, filled through Slot and read
 * through Find.
 */
#include "platform/ui/UIMethods.h"

#include <map>

namespace ov {
namespace {
using Table = std::map<std::string, UIMethods::Entry, std::less<>>;
Table& Methods() {
    // Built on first use, so registrations during static initialisation find it ready.
    static Table table;
    return table;
}
std::string Key(std::string_view type, std::string_view method) {
    std::string k(type);
    k += '.';
    k += method;
    return k;
}
}  // namespace

const UIMethods::Entry* UIMethods::Find(std::string_view type, std::string_view method) {
    const auto it = Methods().find(Key(type, method));
    return it == Methods().end() ? nullptr : &it->second;
}

UIMethods::Entry& UIMethods::Slot(std::string_view type, std::string_view method) { return Methods()[Key(type, method)]; }

}  // namespace ov
