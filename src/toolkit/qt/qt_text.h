// Texts between the components (UTF-8 std::string) and Qt (QString).
#pragma once

#include <QString>
#include <string>

namespace tulvo::tk {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace tulvo::tk
