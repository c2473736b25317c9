/*
 * Implements the recording forms and their factory. Every action on a form becomes a text line
 * appended to the factory's log under its mutex, and test hooks run at fixed points. Load, Show
 * and Unload keep loaded_ and visible_ in step and tell the factory, which tracks loaded forms by
 * the thread that loaded them. Late-bound calls through Invoke either store and echo properties or
 * log method calls. btnRefresh yields a RecordingButton whose Value assignment is logged under the
 * form's path.
 */
#include "testing/fake_forms.h"

#include <algorithm>
#include <utility>

#include "platform/automation/member_table.h"
#include "platform/error/runtime_errors.h"
#include "platform/text/case.h"
#include "testing/fake_office.h"

namespace brevora::testing {
namespace {

// The refresh button of a form: assigning its Value presses it.
class RecordingButton : public Dispatchable<RecordingButton> {
 public:
  RecordingButton(RecordingFormFactory& factory, std::string path)
      : factory_(factory), path_(std::move(path)) {}

  // The button's only member is a Value assignment. It logs the press as path.Value=... and stores
  // nothing.
  static const MemberTable<RecordingButton>& Members() {
    static const MemberTable<RecordingButton> table{
        {"Value", CallKind::Let, [](RecordingButton& b, Args a) {
           b.factory_.Record(CallLine(b.path_, "Value", CallKind::Let, a));
         }}};
    return table;
  }

 private:
  // Held as a plain reference, so the factory must outlive every button and form.
  RecordingFormFactory& factory_;
  std::string path_;
};

}  // namespace

RecordingForm::RecordingForm(RecordingFormFactory& factory, std::string name)
    : factory_(factory), name_(std::move(name)) {}

// Loading twice does nothing, so Show and RemoveMinimizeBox can call Load freely. loaded_ is set
// and the factory told before onLoad runs, so the hook sees a loaded form and may unload it.
void RecordingForm::Load() {
  if (loaded_) return;
  factory_.Record(name_ + ".Load");
  loaded_ = true;
  factory_.Loaded(*this);
  if (onLoad) onLoad(*this);
}

// A modal show runs onModal, then unloads the form, so afterwards the form is neither loaded nor
// visible. A modeless show leaves the form up.
void RecordingForm::Show(bool modal) {
  Load();
  factory_.Record(name_ + (modal ? ".Show(modal)" : ".Show(modeless)"));
  visible_ = true;
  if (!modal) return;
  if (onModal) onModal(*this);
  Unload();
}

// onUnload runs while the form still counts as loaded and visible; the factory drops the form from
// its loaded list last.
void RecordingForm::Unload() {
  if (!loaded_) return;
  factory_.Record(name_ + ".Unload");
  if (onUnload) onUnload(*this);
  loaded_ = false;
  visible_ = false;
  factory_.Unloaded(*this);
}

void RecordingForm::RemoveMinimizeBox() {
  Load();
  factory_.Record(name_ + ".RemoveMinimizeBox");
}

Variant RecordingForm::Invoke(std::string_view name, CallKind kind, Args args) {
  const std::string key = text::LCase(name);
  // Properties are keyed by lower-case name, so FileName and filename share one value.
  switch (kind) {
    case CallKind::Let:
    case CallKind::Set:
      if (args.empty()) RaiseRuntimeError(kWrongArgumentCount);
      factory_.Record(CallLine(name_, name, kind, args));
      // The last argument is the assigned value. Any earlier ones are logged but not kept.
      properties_[key] = args.back();
      return {};
    case CallKind::Get:
    case CallKind::Method:
      // Each read makes a fresh button that shares only the factory and the path.
      if (key == "btnrefresh" && args.empty()) {
        return Variant(Ref<Dispatch>(MakeRef<RecordingButton>(factory_, name_ + ".btnRefresh")));
      }
      // A Get reads the stored property, Empty if never assigned, without logging. A no-argument
      // Method call on an assigned name is also a read. Anything else is logged and handed to
      // onMethod, or answers Empty without one.
      if (kind == CallKind::Get || (args.empty() && properties_.count(key))) return Property(name);
      factory_.Record(CallLine(name_, name, kind, args));
      return onMethod ? onMethod(*this, name, args) : Variant();
  }
  return {};
}

Variant RecordingForm::Property(std::string_view name) const {
  const auto it = properties_.find(text::LCase(name));
  return it == properties_.end() ? Variant() : it->second;
}

void RecordingForm::SetProperty(std::string_view name, Variant value) {
  properties_[text::LCase(name)] = std::move(value);
}

// The log line comes before the form exists, and onCreate runs after the mutex is released, so the
// hook may call back into the factory.
Ref<frontend::Form> RecordingFormFactory::Create(std::string_view name) {
  Record("Create(" + std::string(name) + ")");
  Ref<RecordingForm> form = MakeRef<RecordingForm>(*this, std::string(name));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    created_.push_back(form);
  }
  if (onCreate) onCreate(*form);
  return form;
}

// Returns only forms loaded on the calling thread, in load order.
std::vector<Ref<frontend::Form>> RecordingFormFactory::LoadedForms() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Ref<frontend::Form>> forms;
  for (const auto& [thread, form] : loaded_) {
    if (thread == std::this_thread::get_id()) forms.push_back(form);
  }
  return forms;
}

void RecordingFormFactory::DoEvents() { Record("DoEvents"); }

std::vector<std::string> RecordingFormFactory::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

void RecordingFormFactory::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}

std::vector<Ref<RecordingForm>> RecordingFormFactory::Created() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return created_;
}

void RecordingFormFactory::Record(std::string line) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.push_back(std::move(line));
}

void RecordingFormFactory::Loaded(RecordingForm& form) {
  std::lock_guard<std::mutex> lock(mutex_);
  loaded_.emplace_back(std::this_thread::get_id(), Ref<RecordingForm>(&form));
}

void RecordingFormFactory::Unloaded(RecordingForm& form) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Removes the form by address, whatever thread loaded it.
  std::erase_if(loaded_, [&](const auto& entry) { return entry.second.get() == &form; });
}

}  // namespace brevora::testing
