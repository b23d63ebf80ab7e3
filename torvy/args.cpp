/*
 * Keeps a registry of typed flag variables keyed by canonized name, then fills them when
 * `initFlags` runs: each flag is reset to its default, then set from the settings file's lines,
 * then from the leading `--` arguments, which are taken out of argv. Later settings overwrite
 * earlier ones, so the command line wins over the file. Massager callbacks then run and the parsed
 * mark is set. `initProgram` runs every registered init function in ascending priority, and flag
 * parsing is one of them at priority 0.
 */
#include "args.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "debug.h"
#include "parse.h"

namespace {

// Set through `setInitFlagFile` and `setInitFlagIgnore`, and read only when `initFlagSpawner`
// runs, so they must be set before `initProgram`.
std::string ffile;
int fignore = 0;
bool flags_parsed = false;

// Init functions with a priority below 0 run before the flags hold their parsed values; those
// above 0 run after.
InitterRegister flag_parser_registration(initFlagSpawner, 0);

// Gives every registered flag its default and marks it as coming from the default, so a second
// `initFlags` call starts from scratch rather than from the last run.
void StoreDefaults() {
  for (auto& entry : getLinkageSingleton()) {
    LinkageData& ld = entry.second;
    switch (ld.type) {
      case FLAG_BOOL: *ld.bool_link = ld.bool_def; break;
      case FLAG_STRING: *ld.str_link = ld.str_def; break;
      case FLAG_INT: *ld.int_link = ld.int_def; break;
      case FLAG_FLOAT: *ld.float_link = ld.float_def; break;
      default: CHECK(0);
    }
    *ld.source = FLAG_DEFAULT;
  }
}

void CheckTypes() {
  for (auto& entry : getLinkageSingleton()) {
    int type = entry.second.type;
    if (type < FLAG_BOOL || type > FLAG_FLOAT) CHECK(0);
  }
}

// Where a setting came from: a line of the settings file (its number counts
// every line, as an editor shows it), or nowhere for the command line.
struct Setting {
  std::string text;
  FlagSource source;
  const std::string* file;
  int line;
};

// A bad line of the settings file is named before the message on what is
// wrong with it, which reads as one from the command line would.
void NameBadLine(const Setting& setting) {
  if (setting.file != nullptr)
    LOGF("%s:%d: %s\n", setting.file->c_str(), setting.line, setting.text.c_str());
}

// The macro uses the `setting` in scope, so it works only inside `ApplySetting`; the file line is
// logged just before `CHECK` fails.
#define SETTING_CHECK(condition)            \
  do {                                      \
    if (!(condition)) NameBadLine(setting); \
    CHECK(condition);                       \
  } while (0)

// A leading "no" in any case is taken off before the lookup: "noVerbose" reaches bool flag
// "verbose" and sets it false, while "noVerbose=true" fails the check that forbids a value after
// "no".
void ApplySetting(const Setting& setting) {
  std::string text = setting.text;
  bool isBoolNo = false;
  if (text.size() >= 2 && tolower(static_cast<unsigned char>(text[0])) == 'n' &&
      tolower(static_cast<unsigned char>(text[1])) == 'o') {
    text = text.substr(2);
    isBoolNo = true;
  }
  std::string name = text;
  std::string value;
  const char* eq = nullptr;
  // The split is at the first '=', so "path=a=b" gives value "a=b". Without '=', `eq` stays null,
  // which each type below treats as "no value given".
  size_t split = text.find('=');
  if (split != std::string::npos) {
    name = text.substr(0, split);
    value = text.substr(split + 1);
    eq = value.c_str();
  }
  auto& flags = getLinkageSingleton();
  // Canonizing lets "Frame_Rate=30" reach the flag registered as "framerate".
  auto it = flags.find(canonize(name));
  if (it == flags.end()) {
    NameBadLine(setting);
    LOGF("Invalid commandline argument %s\n", text.c_str());
    CHECK(0);
  }
  LinkageData& ld = it->second;
  using std::string;
  switch (ld.type) {
    case FLAG_BOOL:
      SETTING_CHECK(!eq || string(eq) == "true" || string(eq) == "false");
      SETTING_CHECK(!eq || !isBoolNo);
      SETTING_CHECK(ld.bool_link);
      *ld.bool_link = !isBoolNo && !(eq && string(eq) == "false");
      break;
    case FLAG_STRING:
      SETTING_CHECK(!isBoolNo && eq);
      SETTING_CHECK(ld.str_link);
      *ld.str_link = value;
      break;
    case FLAG_INT:
      SETTING_CHECK(!isBoolNo && eq);
      SETTING_CHECK(ld.int_link);
      *ld.int_link = atoi(eq);
      break;
    case FLAG_FLOAT:
      SETTING_CHECK(!isBoolNo && eq);
      SETTING_CHECK(ld.float_link);
      *ld.float_link = static_cast<float>(atof(eq));
      break;
    default:
      SETTING_CHECK(0);
  }
  *ld.source = setting.source;
}

#undef SETTING_CHECK

// An existing entry under the same canonized name is overwritten whole, so the last registration
// of a name replaces the earlier variable and default.
LinkageData& Register(const std::string& name, int type, FlagSource* source,
                      const std::string& description) {
  LinkageData& ld = getLinkageSingleton()[canonize(name)];
  ld = LinkageData();
  ld.type = type;
  ld.description = description;
  ld.source = source;
  return ld;
}

}  // namespace

std::multimap<int, InitFunction>& getFuncs() {
  static std::multimap<int, InitFunction> funcs;
  return funcs;
}

InitterRegister::InitterRegister(const InitFunction& function, int priority) {
  // multimap::insert places equal keys after the existing ones.
  getFuncs().insert(std::make_pair(priority, function));
}

void initProgram(int* argc, const char*** argv) {
  for (auto& entry : getFuncs()) entry.second(argc, argv);
}

// Only letters are kept, lowercased: "Max_Size2" becomes "maxsize", so names differing only in
// digits or punctuation collide.
std::string canonize(const std::string& name) {
  std::string out;
  for (char c : name)
    if (isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

std::map<std::string, LinkageData>& getLinkageSingleton() {
  static std::map<std::string, LinkageData> flags;
  return flags;
}

ARGS_LinkageObject::ARGS_LinkageObject(const std::string& name, bool* variable,
                                       FlagSource* source, bool def,
                                       const std::string& description) {
  LinkageData& ld = Register(name, FLAG_BOOL, source, description);
  ld.bool_def = def;
  ld.bool_link = variable;
}

ARGS_LinkageObject::ARGS_LinkageObject(const std::string& name, std::string* variable,
                                       FlagSource* source, const std::string& def,
                                       const std::string& description) {
  LinkageData& ld = Register(name, FLAG_STRING, source, description);
  ld.str_def = def;
  ld.str_link = variable;
}

ARGS_LinkageObject::ARGS_LinkageObject(const std::string& name, int* variable,
                                       FlagSource* source, int def,
                                       const std::string& description) {
  LinkageData& ld = Register(name, FLAG_INT, source, description);
  ld.int_def = def;
  ld.int_link = variable;
}

ARGS_LinkageObject::ARGS_LinkageObject(const std::string& name, float* variable,
                                       FlagSource* source, float def,
                                       const std::string& description) {
  LinkageData& ld = Register(name, FLAG_FLOAT, source, description);
  ld.float_def = def;
  ld.float_link = variable;
}

std::list<boost::function<void()>>& getMassageSingleton() {
  static std::list<boost::function<void()>> massagers;
  return massagers;
}

void setInitFlagFile(const std::string& file) { ffile = file; }
void setInitFlagIgnore(int ignore) { fignore = ignore; }

void initFlagSpawner(int* argc, const char*** argv) {
  initFlags(argc, argv, fignore, ffile);
}

void initFlags(int* argc, const char*** argv, int ignore, const std::string& file) {
  StoreDefaults();
  CheckTypes();

  std::vector<Setting> settings;
  if (!file.empty()) {
    std::ifstream in(file.c_str());
    std::string line;
    int number = 0;
    while (getLineStripped(in, &line, &number))
      settings.push_back(Setting{line, FLAG_SETTINGS_FILE, &file, number});
  }

  const char** args = *argv;
  // argv[0] and the next `ignore` arguments are skipped. Scanning stops at the first argument not
  // starting with "--", so later "--" arguments stay in argv.
  int first = ignore + 1;
  int end = first;
  while (end < *argc && args[end] && strncmp(args[end], "--", 2) == 0) {
    settings.push_back(Setting{std::string(args[end] + 2), FLAG_COMMAND_LINE, nullptr, 0});
    end++;
  }
  int removed = end - first;
  if (removed > 0) {
    // The copy runs to `*argc` inclusive so the shifted array stays null-terminated. With args
    // {prog, --a, --b, file} and ignore 0: first 1, end 3, removed 2, giving {prog, file, null}
    // and argc 2.
    for (int i = end; i <= *argc; i++) args[i - removed] = (i < *argc) ? args[i] : nullptr;
    *argc -= removed;
    args[*argc] = nullptr;
  }

  // File settings were gathered first, so a command-line value for the same flag is applied last
  // and is the one kept.
  for (const Setting& setting : settings) ApplySetting(setting);
  for (auto& massager : getMassageSingleton()) massager();
  CheckTypes();
  flags_parsed = true;
}

bool flags_are_parsed() { return flags_parsed; }

std::map<std::string, std::string> getFlagDescriptions() {
  std::map<std::string, std::string> out;
  for (const auto& entry : getLinkageSingleton()) out[entry.first] = entry.second.description;
  return out;
}
