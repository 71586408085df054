/*
 * Tracks the advertising consent, answers whether the device counts as inside the EEA, and shows
 * the consent dialog, alerts and links. The constructor settles the starting state from the
 * country list, the optional configuration and the stored preference; later calls change members
 * and record service events. The EEA answer is worked out anew at each request, and a forced
 * status wins over the device's region. Outside a web page, opening a link can start a child
 * process, whose pid stays in openerPids_ until ReapOpeners finds it finished.
 */
#include "services/MobileServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "services/DeviceRegion.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "data/JsonText.h"
#include "data/Prefs.h"
#include "scene/Scene.h"
#include "time/Timers.h"
#include "services/ConsentDialog.h"
#include "services/ConsentDialogView.h"
#include "services/NativeAlertView.h"
#include "services/ServiceConfig.h"
#include "services/ServiceEvents.h"

extern char** environ;

namespace ov {
namespace {

// The configuration key consent.eea and the driver command "eea" share these words. "region" is
// not a status and gives nullopt like a typo does, so both callers have to test for it themselves.
std::optional<EEARegionStatus> StatusFromWord(const std::string& w) {
    if (w == "in") return EEARegionStatus::InEEA;
    if (w == "out") return EEARegionStatus::NotInEEA;
    if (w == "unknown") return EEARegionStatus::Unknown;
    return std::nullopt;
}

const char* StatusWord(EEARegionStatus s) {
    switch (s) {
        case EEARegionStatus::InEEA: return "in";
        case EEARegionStatus::NotInEEA: return "out";
        case EEARegionStatus::Unknown: break;
    }
    // Reached for Unknown and also for a value outside the enumerators, so the result is never
    // null.
    return "unknown";
}

// An address the opener may get: http or https, printable ASCII without blanks, quotes or
// angle brackets, and short. The opener gets it as one argument, so nothing in it is ever
// interpreted by a shell; this keeps it from being read as an option or a local file either.
bool IsOpenableURL(const std::string& url) {
    if (url.size() > 2048) return false;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    const size_t hostStart = url.find("://") + 3;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    return std::all_of(url.begin(), url.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        // UTF-8 bytes of non-ASCII letters are 0x80 or above and fail here, so such an address
        // passes only in its percent-encoded or punycode form.
        return u > 0x20 && u < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' && c != '`';
    });
}

}  // namespace

MobileServices::MobileServices(Prefs& prefs, std::filesystem::path assetsDir, const ServiceConfig* config)
    : prefs_(prefs) {
    const std::filesystem::path listFile = assetsDir / "Config" / "EEACountries.json";
    nlohmann::json list;
    std::string error;
    // A list that cannot be read does not stop construction. The error text gets its ": " here
    // because it is appended to the file name in the log line below.
    if (!ParseJsonFile(listFile.string(), list, error)) {
        error = ": " + error;
    } else if (list.is_object() && list["countries"].is_array()) {
        // Entries that are not strings of three characters are skipped without a message. The
        // codes are kept as written and later compared exactly, so their letter case matters.
        for (const auto& c : list["countries"])
            if (c.is_string() && c.get<std::string>().size() == 3) eeaCountries_.push_back(c.get<std::string>());
    } else {
        error = ": expected an object with a list \"countries\", got " + DescribeJson(list);
    }
    // With an empty list a known region yields NotInEEA, while a missing region still yields
    // Unknown.
    if (eeaCountries_.empty())
        Log::Info("EEA country list " + listFile.string() + (error.empty() ? ": no countries" : error) +
                  "; every region counts as outside the EEA");
    // These defaults must be in place before the configuration is read: the loop below walks this
    // table, so it can replace the address of a name listed here but cannot add a new name.
    links_ = {{"privacyPolicy", "https://orvantis.example/privacy"},
              {"admob", "https://policies.google.com/privacy"},
              {"unityAds", "https://unity.com/legal/privacy-policy"},
              {"topon", "https://www.toponad.com/en/privacy-policy"}};
    if (config) {
        // The fallback "region" makes a missing key and an explicit "region" equal: both leave
        // forcedEEA_ empty and log nothing. Any other unrecognised word is logged and also leaves
        // the decision to the region.
        const std::string eea = config->String("consent", "eea", "region");
        forcedEEA_ = StatusFromWord(eea);
        if (!forcedEEA_ && eea != "region")
            Log::Info("service configuration: consent.eea must be region, in, out or unknown; the region decides");
        // A negative delay is raised to zero, so -2 behaves like 0.
        eeaDelay_ = static_cast<float>(std::max(0.0, config->Number("consent", "eeaDelay", eeaDelay_)));
        for (auto& [name, url] : links_) url = config->String("links", name, url);
        opener_ = config->String("links", "opener", opener_);
    }
    // 1 and 2 are the numbers written by GrantDataPrivacyConsent and RevokeDataPrivacyConsent.
    // Zero, the default for a missing key, and any other number mean that no choice has been made
    // yet.
    const int stored = prefs_.GetInt(kAdvertisingConsentKey, 0);
    advertisingConsent_ = stored == 1 ? DataPrivacyConsent::Granted
                        : stored == 2 ? DataPrivacyConsent::Revoked
                                      : DataPrivacyConsent::Unknown;
    const bool autoInitialize = !config || config->Bool("consent", "autoInitialize", true);
    // A revoked consent counts as a choice too, so it also starts out initialized. Without a
    // stored choice, or with autoInitialize off, the flag stays false until InitializeRuntime is
    // called.
    initialized_ = autoInitialize && advertisingConsent_ != DataPrivacyConsent::Unknown;
}

MobileServices::~MobileServices() {
    ReapOpeners();
}

EEARegionStatus MobileServices::EEAStatusOfRegion(const std::optional<std::string>& alpha3) const {
    // An undetermined region must not pass for one outside the EEA, so it is sorted out before the
    // list is searched.
    if (!alpha3 || alpha3->empty()) return EEARegionStatus::Unknown;
    return std::find(eeaCountries_.begin(), eeaCountries_.end(), *alpha3) != eeaCountries_.end()
               ? EEARegionStatus::InEEA
               : EEARegionStatus::NotInEEA;
}

EEARegionStatus MobileServices::EEAStatusNow() const {
    return forcedEEA_ ? *forcedEEA_ : EEAStatusOfRegion(DeviceRegion::Current());
}

// The answer comes through the timer rather than as a return value. The status is read when the
// timer fires, so a status forced during the delay is the one reported. The callback captures
// this, so the object has to be alive by then.
void MobileServices::CheckEEARegion(std::function<void(EEARegionStatus)> done) {
    ++eeaChecks_;
    Engine::Get().timers().After(
        eeaDelay_, [this, done = std::move(done)] {
            ServiceEvents::Record("eea checked", {StatusWord(EEAStatusNow())});
            if (done) done(EEAStatusNow());
        },
        TimerOptions{.unscaled = true});
}

// Built at the first request and then reused, so callers share one dialog and see each other's
// changes to it. It stays owned by this object.
ConsentDialog& MobileServices::DefaultConsentDialog() {
    if (!defaultDialog_) defaultDialog_ = std::make_unique<ConsentDialog>();
    return *defaultDialog_;
}

void MobileServices::OpenDialog(ConsentDialog& dialog) {
    // The previous view is destroyed first, so that two dialogs do not stand on top of each other
    // and dialogView_ refers to the newest one.
    if (ConsentDialogView* old = dialogView_.Get()) Engine::Get().scene().Destroy(&old->gameObject());
    dialogView_ = ConsentDialogView::Create(Engine::Get().scene(), dialog, *this);
    ServiceEvents::Record("consent dialog shown", {dialog.Dismissible() ? "dismissible" : "not dismissible"});
}

ConsentDialogView* MobileServices::OpenDialogView() const { return dialogView_.Get(); }

void MobileServices::ShowAlert(const std::string& title, const std::string& message) {
    // Destroying the earlier alert does not lose its waiter: NativeAlertView::OnDestroyed still
    // calls onClosed if that alert had not been closed.
    if (NativeAlertView* old = alertView_.Get()) Engine::Get().scene().Destroy(&old->gameObject());
    alertView_ = NativeAlertView::Create(Engine::Get().scene(), title, message);
    ServiceEvents::Record("alert shown", {title});
}

NativeAlertView* MobileServices::OpenAlert() const { return alertView_.Get(); }

void MobileServices::GrantDataPrivacyConsent() {
    advertisingConsent_ = DataPrivacyConsent::Granted;
    ServiceEvents::Record("consent applied", {"granted"});
    // The number has to agree with the decoding in the constructor, or the choice would be read
    // differently at the next start. Granting does not touch initialized_.
    prefs_.SetInt(kAdvertisingConsentKey, 1);
}

void MobileServices::RevokeDataPrivacyConsent() {
    advertisingConsent_ = DataPrivacyConsent::Revoked;
    ServiceEvents::Record("consent applied", {"revoked"});
    // Stored as 2 rather than 0, so that a refusal can be told from no choice at all. A runtime
    // already marked initialized stays so.
    prefs_.SetInt(kAdvertisingConsentKey, 2);
}

void MobileServices::InitializeRuntime() {
    initialized_ = true;
    ServiceEvents::Record("runtime initialized");
}

std::string MobileServices::Link(const std::string& name) const {
    for (const auto& [n, url] : links_)
        if (n == name) return url;
    return {};
}

// The result tells whether the address was accepted, not whether it was shown: false means
// refused, while a missing opener or a failed start is logged and still returns true.
bool MobileServices::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Info("link refused: only http and https addresses are opened");
        return false;
    }
    // Recorded before the launch is tried, so openedLinks in StateJson also lists accepted links
    // that no program displayed.
    opened_.push_back(url);
    ServiceEvents::Record("link opened", {url});
#ifdef __EMSCRIPTEN__
    // In a page the browser opens the link itself, in a new tab that cannot reach back into the game.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    return true;
#else
    if (opener_.empty()) {
        Log::Info("link " + url + " not opened: no opener is configured");
        return true;
    }
    // The argument list must end in a null pointer. opener_ is used whole as the program name, so
    // options written after it would become part of the name looked up.
    std::vector<char*> argv{opener_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH when the name has no slash. It returns the error number itself,
    // so errno is not consulted, and pid is only meaningful when the result is 0.
    const int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Info("link " + url + " could not be opened: " + opener_ + " cannot be started");
        return true;
    }
    // A finished child remains a zombie until its parent waits for it, so the pid has to be
    // remembered.
    openerPids_.push_back(pid);
    return true;
#endif
}

void MobileServices::ReapOpeners() {
    // WNOHANG keeps this from blocking the frame. waitpid returns 0 while the child runs, which
    // keeps the entry; the pid of a finished child or -1 for an error drops it.
    std::erase_if(openerPids_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void MobileServices::LateUpdate() {
    if (!openerPids_.empty()) ReapOpeners();
}

// An opener still running at this point is left running and not waited for.
void MobileServices::Shutdown() { ReapOpeners(); }

std::string MobileServices::StateJson() const {
    // Indexed by the numeric value of DataPrivacyConsent, so the order of the words must follow
    // the enumerators.
    static const char* const kConsent[] = {"unknown", "granted", "revoked"};
    nlohmann::json s{{"eea", StatusWord(EEAStatusNow())},
                     {"eeaForced", forcedEEA_.has_value()},
                     {"eeaChecks", eeaChecks_},
                     {"initialized", initialized_},
                     {"advertisingConsent", kConsent[static_cast<int>(advertisingConsent_)]},
                     {"dialogShowing", dialogView_.Get() != nullptr},
                     {"alertShowing", alertView_.Get() != nullptr},
                     {"openedLinks", std::vector<std::string>(opened_.begin(), opened_.end())}};
    return s.dump();
}

void MobileServices::RegisterDriverCommands(Driver& driver) {
    driver.RegisterService("eea", [this](const std::string& args) {
        if (args == "region") {
            ForceEEA(std::nullopt);
        } else if (auto status = StatusFromWord(args)) {
            ForceEEA(status);
        } else {
            return Driver::Reply::Fail("service eea takes in, out, unknown or region");
        }
        // The reply is a JSON member without braces, such as "eea":"in". After "region" it carries
        // the resulting status, not the word that was sent.
        return Driver::Reply::Ok(std::string("\"eea\":\"") + StatusWord(EEAStatusNow()) + "\"");
    });
    driver.RegisterServiceState("consent", [this] { return StateJson(); });
}

}  // namespace ov
