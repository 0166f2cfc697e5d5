#include "model/logline.h"

#include "model/core.h"
#include "model/objfile.h"

namespace tulvo {

void AppendToLog(Core& p, const std::string& line) {
  if (p.state.LogFile.empty()) return;
  std::string clean = line;
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  ObjectFile f;
  if (!f.OpenAppend(p.state.LogFile)) return;
  f.WriteLine(clean);
  f.Close();
}

}  // namespace tulvo
