#pragma once

#include "transfer/web_script.h"

#include <QString>

class GuestRecord;
class Settings;

// A browser started with remote debugging on this computer: a Chromium-based one through the DevTools
// protocol ("127.0.0.1:9222"), Firefox through WebDriver BiDi ("ws://127.0.0.1:9222/session").
struct DevToolsTarget {
    QString endpoint;      // [Aktarim] "Web Tarayici DevTools Adresi"; empty: the route is off
    QString pageUrlPrefix; // [Aktarim] "Web Form Adresi"; empty: the active page
};

DevToolsTarget ReadDevToolsTarget(const Settings& settings);

// The script as a page runs it, followed by an input and a change event on every element that got a
// value, so that pages which keep their own state see the values.
QString DevToolsExpression(const WebScript& script);

// Runs the script in the page whose address starts with the target's prefix. Raises the operator's
// message when the browser cannot be reached, no page matches or the script fails in the page.
void SendThroughDevTools(const DevToolsTarget& target, const WebScript& script, int timeoutMs = 5000);

// The same through WebDriver BiDi (Firefox): a session of its own, the top-level browsing context whose
// address starts with the prefix, script.evaluate there, and the session ended.
void SendThroughBiDi(const DevToolsTarget& target, const WebScript& script, int timeoutMs = 5000);

// The route the endpoint names: a ws:// address is a BiDi endpoint, anything else a DevTools one.
void SendThroughRemoteDebugging(const DevToolsTarget& target, const WebScript& script, int timeoutMs = 5000);

// The web route of a transfer: the script built from the definition file at cfgPath, run in the page
// of the browser named by the remote-debugging settings. Raises the operator's message when nothing
// could be sent. Without a remote-debugging address the route refuses: a current browser turns a
// pasted javascript: address into a search, which would hand the guest's data to a search engine.
void SendRecordToWebPage(const Settings& settings, const QString& cfgPath, const GuestRecord& record);
