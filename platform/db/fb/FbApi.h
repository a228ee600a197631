// Internal to platform/db/fb: the Firebird client layer's OO API entry
// points, the error conversion and the implementation objects behind the
// public handles.
#pragma once

#include <firebird/Interface.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/fb/FbClient.h"

namespace fb::detail {

Firebird::IMaster* Master();
Firebird::IProvider* Provider();
Firebird::IUtil* Util();

// A throwing status wrapper that gives its status object back at scope end.
class Status {
 public:
  Status() : status_(Master()->getStatus()), wrapper_(status_) {}
  ~Status() { status_->dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;
  Firebird::ThrowStatusWrapper* operator->() { return &wrapper_; }
  Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

 private:
  Firebird::IStatus* status_;
  Firebird::ThrowStatusWrapper wrapper_;
};

// Raises fb::Error from a status holding errors.
[[noreturn]] void Raise(Firebird::IStatus* status);
[[noreturn]] void Raise(const char* utf8Message);

// Runs f, turning the client library's exceptions into fb::Error.
template <class F>
auto Guard(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const Firebird::FbException& e) {
    Raise(e.getStatus());
  }
}

struct TransactionImpl;
struct StatementImpl;

struct AttachmentImpl {
  Firebird::IAttachment* att = nullptr;
  String database;
  Integer dialect = 3;
  // Live transactions and statements, so that Detach can end them first.
  std::vector<std::weak_ptr<TransactionImpl>> transactions;
  std::vector<std::weak_ptr<StatementImpl>> statements;

  void Track(const std::shared_ptr<TransactionImpl>& t);
  void Track(const std::shared_ptr<StatementImpl>& s);
  void EndAll();  // rolls back transactions and frees statements, quietly
};

struct TransactionImpl {
  std::shared_ptr<AttachmentImpl> owner;
  Firebird::ITransaction* tra = nullptr;
  ~TransactionImpl();
  void RollbackQuietly();
};

struct StatementImpl {
  std::shared_ptr<AttachmentImpl> owner;
  std::string text;  // the statement as prepared, UTF-8
  Firebird::IStatement* stmt = nullptr;
  Firebird::IMessageMetadata* inMeta = nullptr;
  Firebird::IMessageMetadata* outMeta = nullptr;
  StatementType type = StatementType::Unknown;
  std::vector<Column> params;
  std::vector<Column> columns;
  ~StatementImpl();
  // Prepares text on the owner's attachment and describes it.
  void Prepare(Status& st, Firebird::ITransaction* tra);
  void FreeQuietly();
};

}  // namespace fb::detail
