// The start-up registry and the flag registry. Both fill during static
// initialisation; initProgram runs the start-up functions (among them the
// flag parser) in ascending priority.
#pragma once

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <list>
#include <map>
#include <string>

// Takes pointers to argc and argv, so a start-up function can change both for the functions that
// run after it.
typedef boost::function<void(int*, const char***)> InitFunction;

// Keyed by priority, and several functions may share one; a multimap visits equal keys in
// insertion order.
std::multimap<int, InitFunction>& getFuncs();

class InitterRegister {
 public:
  // Created at file scope, so each such object registers its function during static
  // initialisation.
  InitterRegister(const InitFunction& function, int priority);
};

void initProgram(int* argc, const char*** argv);

// Where a flag's present value came from.
enum FlagSource { FLAG_DEFAULT = 0, FLAG_SETTINGS_FILE = 1, FLAG_COMMAND_LINE = 2 };

// FLAG_UNREGISTERED is LinkageData's starting type.
enum FlagType { FLAG_UNREGISTERED = -1, FLAG_BOOL = 0, FLAG_STRING = 1, FLAG_INT = 2, FLAG_FLOAT = 3 };

// One entry per flag, filled by the ARGS_LinkageObject constructor. The type chooses which *_def
// value and which *_link pointer apply; the rest keep their zero or null values.
struct LinkageData {
  int type = FLAG_UNREGISTERED;
  std::string description;
  // Points at the flag's FLAGS_name_OVERRIDDEN variable, which the DEFINE macros pass in.
  FlagSource* source = nullptr;
  std::string str_def;
  int int_def = 0;
  bool bool_def = false;
  float float_def = 0;
  // Points at the flag's FLAGS_name variable.
  std::string* str_link = nullptr;
  int* int_link = nullptr;
  bool* bool_link = nullptr;
  float* float_link = nullptr;
};

std::string canonize(const std::string& name);
std::map<std::string, LinkageData>& getLinkageSingleton();

class ARGS_LinkageObject {
 public:
  ARGS_LinkageObject(const std::string& name, bool* variable, FlagSource* source,
                     bool def, const std::string& description);
  ARGS_LinkageObject(const std::string& name, std::string* variable, FlagSource* source,
                     const std::string& def, const std::string& description);
  ARGS_LinkageObject(const std::string& name, int* variable, FlagSource* source,
                     int def, const std::string& description);
  ARGS_LinkageObject(const std::string& name, float* variable, FlagSource* source,
                     float def, const std::string& description);
};

std::list<boost::function<void()>>& getMassageSingleton();

class ARGS_Massager {
 public:
  template <class T>
  static void real_worker(T* variable, void (*function)(T*)) {
    // Only stores a call of function on variable to be run later; nothing is called here.
    getMassageSingleton().push_back(boost::bind(function, variable));
  }
};

void setInitFlagFile(const std::string& file);
void setInitFlagIgnore(int ignore);
void initFlagSpawner(int* argc, const char*** argv);
void initFlags(int* argc, const char*** argv, int ignore, const std::string& file);
std::map<std::string, std::string> getFlagDescriptions();
// True once initFlags has finished: until then the flags are not settled and
// the failure path writes no dump.
bool flags_are_parsed();

// Flag declarations at file scope. The variable stays zero until the flag
// parser stores the default.
#define ARGS_DEFINE_FLAG_(type, name, def, description)                        \
  type FLAGS_##name{};                                                          \
  FlagSource FLAGS_##name##_OVERRIDDEN = FLAG_DEFAULT;                          \
  ARGS_LinkageObject name##_linkage(#name, &FLAGS_##name, &FLAGS_##name##_OVERRIDDEN, \
                                    def, description)

// Besides the bool, DEFINE_bool defines an int FLAGS_noname that starts at 0; DECLARE_bool does
// not declare it.
#define DEFINE_bool(name, def, description)   \
  ARGS_DEFINE_FLAG_(bool, name, def, description); \
  int FLAGS_no##name = 0
// The overload is chosen by the variable's pointer type, and the cast converts def to that type
// before the call; for example, DEFINE_int(n, 2.7, ...) gives the default 2.
#define DEFINE_string(name, def, description) \
  ARGS_DEFINE_FLAG_(std::string, name, std::string(def), description)
#define DEFINE_int(name, def, description) ARGS_DEFINE_FLAG_(int, name, int(def), description)
#define DEFINE_float(name, def, description) \
  ARGS_DEFINE_FLAG_(float, name, float(def), description)

// Each DECLARE macro names the same two objects that the matching DEFINE macro creates, so other
// files can read the value and where it came from.
#define DECLARE_bool(name) extern bool FLAGS_##name; extern FlagSource FLAGS_##name##_OVERRIDDEN
#define DECLARE_string(name) \
  extern std::string FLAGS_##name; extern FlagSource FLAGS_##name##_OVERRIDDEN
#define DECLARE_int(name) extern int FLAGS_##name; extern FlagSource FLAGS_##name##_OVERRIDDEN
#define DECLARE_float(name) extern float FLAGS_##name; extern FlagSource FLAGS_##name##_OVERRIDDEN
