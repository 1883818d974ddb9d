#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <optional>

namespace numchart {

// What numchart-render and numchart-serve set up before their
// QGuiApplication, which paints charts and never shows a window. Kept for as
// long as the application runs.
class HeadlessStart {
 public:
  // `program` names the program in the line that follows a fatal message of
  // Qt's.
  explicit HeadlessStart(const char* program);
  HeadlessStart(const HeadlessStart&) = delete;
  HeadlessStart& operator=(const HeadlessStart&) = delete;

  // The private runtime folder made for this run, as the system names it;
  // empty when the session has one of its own.
  [[nodiscard]] QByteArray PrivateRuntimeFolder() const;

 private:
  // Qt looks into the session's runtime folder while it starts (for a
  // sandbox's marker file) and warns on every run where none is set: as
  // root, in cron, in containers, as a service's user. Nothing is kept
  // there, so an empty private folder for this run serves.
  std::optional<QTemporaryDir> runtimeDir_;
};

}  // namespace numchart
