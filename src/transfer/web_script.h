#pragma once

#include <QString>
#include <QStringList>

class GuestRecord;
class ReadingForm;

// How the page's form elements are found: by their name attribute, or by their position among the
// input elements of one element found by its class name.
enum class WebScriptKind { ByName, ByIndex };

// The javascript: address that fills a web form from the labelled edits.
struct WebScript {
    QString text;
    WebScriptKind kind = WebScriptKind::ByName;
    // Page elements that receive a value, in assignment order: by name, the element names (the script
    // itself tells the page of each value); by index, script expressions valid after the script has run
    // ("inputs[3]").
    QStringList targets;
};

inline const QString kWebScriptPrefix = QStringLiteral("javascript: ");

// Builds the script from the record's texts, each under its labelled edit's element name or position
// in the definition file "WebAktarim.cfg" at cfgPath. The file is completed on the way: a key for the
// kind, the class name of the form element and one entry per labelled edit in both element sections,
// so the site only fills in values. Both kinds are built; the file's kind chooses the one returned.
WebScript BuildWebScript(const QString& cfgPath, const GuestRecord& record);
// The same for the record the form shows (completing the file after the settings changed).
WebScript BuildWebScript(const QString& cfgPath, const ReadingForm& form);

// The content of a script string in double quotes that gives back the text unchanged after the
// browser has percent-decoded the javascript: address.
QString WebScriptString(const QString& text);

// A by-name script that assigns nothing means the site has not named the page's elements yet:
// raises the operator's message then. A by-index script passes as it is.
void RequireWebFieldNames(const WebScript& script);

// The script as the browser runs it from its address bar: without the "javascript:" scheme and
// percent-decoded. The DevTools route evaluates this text.
QString WebScriptSource(const QString& address);
