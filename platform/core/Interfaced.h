// Objects that implement interfaces, in the framework's shape:
// TInterfacedObject counts references (from 0 at creation) and frees itself
// when the last one is released; TInterfacedImpl<I, &IID_I> answers
// QueryInterface for IUnknown and I. TComPtr holds one reference.
//
//   class TMyTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> { ... };
//   TComPtr<TMyTarget> t(new TMyTarget);   // RefCount() is 1
//
// TInterfacedPersistent is a persistent object that answers QueryInterface
// for the interfaces its class implements and counts no references: its
// owner frees it, and AddRef and Release change nothing. Derive through
// TInterfacedPersistentImpl<I, &IID_I> to implement I (and IUnknown):
//
//   class TMyDrawer : public TInterfacedPersistentImpl<IMyDrawer, &IID_IMyDrawer> { ... };
//   void* p = nullptr;
//   if (obj->QueryInterface(IID_IMyDrawer, &p) == S_OK) static_cast<IMyDrawer*>(p)->...;
#pragma once

#include <atomic>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/OleStream.h"
#include "platform/core/Persistent.h"

class TInterfacedObject : public TObject {
  DECLARE_CLASS(TInterfacedObject, TObject)
 public:
  TInterfacedObject() = default;
  Integer RefCount() const { return refCount_.load(); }

 protected:
  Cardinal _AddRef() { return static_cast<Cardinal>(++refCount_); }
  // Frees the object when the count reaches 0.
  Cardinal _Release() {
    const Integer left = --refCount_;
    if (left == 0) Free();
    return static_cast<Cardinal>(left);
  }

 private:
  std::atomic<Integer> refCount_{0};
};

template <class I, const IID* Id>
class TInterfacedImpl : public TInterfacedObject, public I {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == *Id || iid == IID_IUnknown) {
      *object = static_cast<I*>(this);
      _AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  Cardinal AddRef() override { return _AddRef(); }
  Cardinal Release() override { return _Release(); }
};

class TInterfacedPersistent : public TPersistent {
  DECLARE_CLASS(TInterfacedPersistent, TPersistent)
 public:
  TInterfacedPersistent() = default;
  // S_OK and the interface when the class implements it; E_NOINTERFACE
  // and nil otherwise (E_POINTER for a nil Object). Counts nothing.
  HRESULT QueryInterface(const IID& iid, void** object);

 protected:
  // The interface of this object for iid, or nil; this class has none.
  virtual void* GetInterface(const IID& iid);
};

template <class I, const IID* Id>
class TInterfacedPersistentImpl : public TInterfacedPersistent, public I {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    return TInterfacedPersistent::QueryInterface(iid, object);
  }
  // The owner frees the object: no reference is counted.
  Cardinal AddRef() override { return static_cast<Cardinal>(-1); }
  Cardinal Release() override { return static_cast<Cardinal>(-1); }

 protected:
  void* GetInterface(const IID& iid) override {
    if (iid == *Id || iid == IID_IUnknown) return static_cast<I*>(this);
    return TInterfacedPersistent::GetInterface(iid);
  }
};

// One reference to an interface (or an object that implements one).
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  explicit TComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  TComPtr(const TComPtr& o) : TComPtr(o.p_) {}
  TComPtr(TComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TComPtr& operator=(TComPtr o) {
    std::swap(p_, o.p_);
    return *this;
  }
  ~TComPtr() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Takes over a reference already counted (an out parameter's).
  static TComPtr Adopt(T* p) {
    TComPtr r;
    r.p_ = p;
    return r;
  }
  // For out parameters: releases the held reference first.
  T** put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }

 private:
  T* p_ = nullptr;
};
