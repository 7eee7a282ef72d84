/*
 * Keeps an INI file as its raw lines and serves lookups and edits by scanning them, so saving
 * rewrites only what setValue touched. load decodes the bytes and passes the text to fromText,
 * which records the newline style and the final newline and splits the text into lines; text()
 * joins them back the same way. findSection, sectionEnd and findKey bound each lookup to the lines
 * between a header and the next header, and value, entries, lineOf and setValue all build on that
 * range.
 */
#include "config/ini_file.h"

#include "core/file_error.h"

#include <QDir>
#include <QFile>

namespace {

// Only the first non-blank character counts, so a ';' or '#' later in a line does not make it a
// comment.
bool isComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The name inside a "[name]" line, or nothing when the line is not a section header.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    // lastIndexOf lets a name contain ']': '[a]b]' gives 'a]b', '[]' gives an empty name, and a
    // line with no ']' is no header.
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close < 1) {
        return std::nullopt;
    }
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString UndecodableMessage(const QString& path) {
    return QStringLiteral("%1 metin olarak okunamadı (tanınmayan karakter kodlaması veya bozuk dosya). "
                          "Dosya olduğu gibi bırakıldı; ayarlar varsayılan değerleriyle kullanılıyor.")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<IniFile> IniFile::load(const QString& path, QString* error) {
    QFile file(path);
    // A missing file is not an error: the empty IniFile keeps its defaults (UTF-8, LF, decoded)
    // and a later save creates the file.
    if (!file.exists()) {
        return IniFile{};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    const DecodedText decoded = DecodeText(file.readAll());
    IniFile ini = fromText(decoded.text, decoded.encoding);
    ini.decoded_ = decoded.decoded;
    return ini;
}

IniFile IniFile::fromText(const QString& text, TextEncoding encoding) {
    IniFile ini;
    ini.encoding_ = encoding;
    // One CRLF anywhere makes every line end with CRLF on output, including lines that setValue
    // adds.
    if (text.contains(QLatin1String("\r\n"))) {
        ini.newline_ = QStringLiteral("\r\n");
    }
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (normalised.isEmpty()) {
        return ini;
    }
    ini.endsWithNewline_ = normalised.endsWith(QLatin1Char('\n'));
    if (ini.endsWithNewline_) {
        // The final newline is dropped before splitting, or split would add an empty last line:
        // 'a\nb\n' becomes ['a','b'] with endsWithNewline_ true.
        normalised.chop(1);
    }
    ini.lines_ = normalised.split(QLatin1Char('\n'));
    return ini;
}

QString IniFile::text() const {
    QString out = lines_.join(newline_);
    if (!lines_.isEmpty() && endsWithNewline_) {
        out += newline_;
    }
    return out;
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        // The first matching header wins; a repeated section further down is never read or
        // changed.
        if (name && sameName(*name, section)) {
            return i;
        }
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    for (int i = header + 1; i < lines_.size(); ++i) {
        if (sectionName(lines_[i])) {
            return i;
        }
    }
    return static_cast<int>(lines_.size());
}

int IniFile::findKey(int header, int end, const QString& key) const {
    for (int i = header + 1; i < end; ++i) {
        const QString& line = lines_[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' and comment lines are skipped; the key is the trimmed text before the
        // first '=', so 'Port = 80' matches the key 'port'.
        if (eq < 0 || isComment(line.trimmed())) {
            continue;
        }
        if (sameName(line.left(eq).trimmed(), key.trimmed())) {
            return i;
        }
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0) {
        return std::nullopt;
    }
    const int line = findKey(header, sectionEnd(header), key);
    if (line < 0) {
        return std::nullopt;
    }
    const QString& text = lines_[line];
    // Everything after the first '=' is the value, so 'a=b=c' gives 'b=c'.
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::lineOf(const QString& section, const QString& key) const {
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, sectionEnd(header), key);
    // Adding one turns the index into a line number from 1 and turns -1 (no section or key) into
    // 0.
    return line + 1;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const QString& line : lines_) {
        if (const auto name = sectionName(line)) {
            names << *name;
        }
    }
    return names;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const {
    QList<QPair<QString, QString>> result;
    const int header = findSection(section);
    if (header < 0) {
        return result;
    }
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString& line = lines_[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && !isComment(line.trimmed())) {
            result.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        }
    }
    return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    int header = findSection(section);
    if (header < 0) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends with a blank line.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) {
            lines_.append(QString());
        }
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(key + QLatin1Char('=') + value);
        return;
    }
    const int end = sectionEnd(header);
    const int line = findKey(header, end, key);
    if (line >= 0) {
        const QString& old = lines_[line];
        // The key keeps its spelling from the file and only the text after '=' is replaced; spaces
        // around '=' are dropped.
        lines_[line] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    int insertAt = end;
    // Example: header at 0, 'a=1' at 1, blank at 2, next header at 3: end is 3, insertAt steps
    // back to 2, and the new key goes in before the blank.
    while (insertAt - 1 > header && lines_[insertAt - 1].trimmed().isEmpty()) {
        --insertAt;
    }
    lines_.insert(insertAt, key + QLatin1Char('=') + value);
}

bool IniFile::save(const QString& path, QString* error) const {
    // A file that was not decoded is never written, so its bytes on disk stay as they are.
    if (!decoded_) {
        if (error) {
            *error = UndecodableMessage(path);
        }
        return false;
    }
    const QString cause = WriteWholeFile(path, EncodeText(text(), encoding_));
    if (!cause.isEmpty()) {
        if (error) {
            *error = QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path, cause);
        }
        return false;
    }
    return true;
}
