/*
 * Turns a file request into a modal QFileDialog and answers with the chosen path, or with nothing.
 * QtFilters rewrites the request's bar-separated description and pattern pairs as Qt name filters,
 * using Patterns to split each pattern list. Show gives those filters to the dialog and takes a
 * default suffix from the first one. It converts the title and filters from code page to UTF-8,
 * and the initial and chosen names between native and system paths.
 */
#include "platform/qt/qt_file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <string_view>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"

namespace brevora::qt {
namespace {

QString ToQt(const std::string& codePage) {
  return QString::fromStdString(text::CpToUtf8(codePage));
}

// The patterns of a list separated by ';' or blanks, in order.
std::vector<std::string> Patterns(std::string_view list) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // Separators side by side, as in "*.txt; *.htm", leave empty pieces that are skipped, so that
  // list gives just "*.txt" and "*.htm".
  while (start < list.size()) {
    const std::size_t end = list.find_first_of("; ", start);
    const std::string_view pattern =
        list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!pattern.empty()) patterns.emplace_back(pattern);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return patterns;
}

}  // namespace

std::vector<std::string> QtFilters(const std::string& filter) {
  std::vector<std::string> filters;
  std::size_t start = 0;
  std::vector<std::string> parts;
  while (start <= filter.size() && !filter.empty()) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(
        filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Parts are read as description and pattern pairs; an odd last part has no partner and is left
  // out, so "Odd|*.a|Left over" gives only "Odd (*.a)".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string& description = parts[i];
    const std::vector<std::string> patterns = Patterns(parts[i + 1]);
    std::string joined;
    for (const std::string& pattern : patterns) joined += (joined.empty() ? "" : " ") + pattern;
    // A description that ends with its own patterns ("Sheets (*.xls;*.tbr)")
    // is shown once, with them blank-separated: Qt reads a filter's patterns
    // from its last parentheses and splits them at blanks only.
    const std::size_t open = description.rfind('(');
    // The patterns must match in the same order, so "Sheets (*.tbr;*.xls)" with "*.xls;*.tbr"
    // keeps its description whole. For "Sheets (*.xls;*.tbr)", 20 characters with '(' at 7, the
    // text inside is 20 - 7 - 2 = 11 characters, "*.xls;*.tbr".
    if (open != std::string::npos && description.back() == ')' &&
        Patterns(std::string_view(description).substr(open + 1, description.size() - open - 2)) ==
            patterns) {
      filters.push_back(description.substr(0, open) + "(" + joined + ")");
    } else {
      filters.push_back(description + " (" + joined + ")");
    }
  }
  return filters;
}

std::optional<std::string> QtFileDialog::Show(const services::FileRequest& request) {
  QWidget* owner = owner_ && owner_->isVisible() ? owner_.data() : QApplication::activeWindow();
  if (owner) {
    owner->raise();
    owner->activateWindow();
  }
  QFileDialog dialog(owner);
  if (!request.title.empty()) dialog.setWindowTitle(ToQt(request.title));
  const bool open = request.kind == services::FileDialogKind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const std::string& f : QtFilters(request.filter)) filters << ToQt(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // "Name (*.ppt)": the extension of a single pattern.
    const QString first = filters.front();
    const qsizetype at = first.lastIndexOf(QStringLiteral("(*."));
    // For "Name (*.ppt)", 12 characters with "(*." at 5, this takes 3 characters from 8, giving
    // "ppt". "(*.xls *.tbr)" gives "xls *.tbr" and "All Files (*.*)" gives "*", and the test below
    // rejects both.
    const QString suffix = at < 0 ? QString() : first.mid(at + 3, first.size() - at - 4);
    if (!suffix.isEmpty() && !suffix.contains(QLatin1Char(' ')) &&
        !suffix.contains(QLatin1Char('*'))) {
      dialog.setDefaultSuffix(suffix);
    }
  }
  if (!request.fileName.empty())
    dialog.selectFile(QString::fromStdString(fs::NativePath(request.fileName)));
  dialog.setWindowModality(Qt::ApplicationModal);  // modal from its first show on
  // Showing the dialog before exec lets raise and activateWindow act on a visible window, so the
  // dialog is in front when the loop of exec starts.
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  // Both modes take a single file, so only the first selected name is answered.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fs::SystemPath(dialog.selectedFiles().front().toStdString());
}

}  // namespace brevora::qt
