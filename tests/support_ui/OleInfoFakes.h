// Information objects for the OLE dialogs' tests: an object's information
// and a link's, as a container hands them to the object-properties sheet,
// each call noted in order. RecordingObjInfo describes a PNG picture (its
// size unknown unless set, its view as aspect says, an icon labelled
// "Picture"); RecordingLinkInfo a link to "/data/budget.ods!Sheet1" whose
// Break Link is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Interfaced.h"
#include "platform/ui/OleDlg.h"

// An object's information as a container gives it, with every call noted.
class RecordingObjInfo : public TInterfacedImpl<IOleUIObjInfo, &IID_IOleUIObjInfo> {
 public:
  std::vector<std::string> calls;
  DWORD aspect = DVASPECT_CONTENT;
  DWORD size = static_cast<DWORD>(-1);

  HRESULT GetObjectInfo(DWORD, DWORD* objectSize, LPOLESTR* label, LPOLESTR* type, LPOLESTR* shortType,
                        LPOLESTR* location) override {
    calls.push_back("GetObjectInfo");
    if (objectSize) *objectSize = size;
    if (label) *label = CoTaskMemString(u"Picture (PNG)");
    if (type) *type = CoTaskMemString(u"Picture (PNG)");
    if (shortType) *shortType = CoTaskMemString(u"Picture");
    if (location) *location = CoTaskMemString(u"Notes - Ferrowick");
    return S_OK;
  }
  HRESULT GetConvertInfo(DWORD, CLSID*, WORD*, CLSID*, CLSID**, UINT*) override { return E_NOTIMPL; }
  HRESULT ConvertObject(DWORD, const CLSID&) override { return E_NOTIMPL; }
  HRESULT GetViewInfo(DWORD, HGLOBAL* metaPict, DWORD* aspectOut, int* scale) override {
    calls.push_back("GetViewInfo");
    if (metaPict) *metaPict = OleGetIconOfClass(CLSID_NULL, const_cast<LPOLESTR>(u"Picture"), FALSE);
    if (aspectOut) *aspectOut = aspect;
    if (scale) *scale = 0;
    return S_OK;
  }
  HRESULT SetViewInfo(DWORD, HGLOBAL metaPict, DWORD newAspect, int scale, BOOL) override {
    calls.push_back("SetViewInfo " + std::to_string(newAspect) + " " + std::to_string(scale) +
                    (metaPict ? " picture" : " none"));
    return S_OK;
  }
};

class RecordingLinkInfo : public TInterfacedImpl<IOleUILinkInfo, &IID_IOleUILinkInfo> {
 public:
  std::vector<std::string> calls;
  DWORD options = OLEUPDATE_ALWAYS;

  DWORD GetNextLink(DWORD link) override { return link == 0 ? 1 : 0; }
  HRESULT SetLinkUpdateOptions(DWORD, DWORD updateOptions) override {
    calls.push_back("SetLinkUpdateOptions " + std::to_string(updateOptions));
    return S_OK;
  }
  HRESULT GetLinkUpdateOptions(DWORD, DWORD* updateOptions) override {
    *updateOptions = options;
    return S_OK;
  }
  HRESULT SetLinkSource(DWORD, LPOLESTR name, ULONG, ULONG* eaten, BOOL validate) override {
    calls.push_back("SetLinkSource " + StringToUtf8(name) + (validate ? " validated" : ""));
    if (eaten) *eaten = static_cast<ULONG>(String(name).size());
    return S_OK;
  }
  HRESULT GetLinkSource(DWORD, LPOLESTR* name, ULONG* fileNameLength, LPOLESTR* full, LPOLESTR* shortType, BOOL*,
                        BOOL*) override {
    if (name) *name = CoTaskMemString(u"/data/budget.ods!Sheet1");
    if (fileNameLength) *fileNameLength = 16;
    if (full) *full = CoTaskMemString(u"Spreadsheet");
    if (shortType) *shortType = CoTaskMemString(u"Sheet");
    return S_OK;
  }
  HRESULT OpenLinkSource(DWORD) override {
    calls.push_back("OpenLinkSource");
    return S_OK;
  }
  HRESULT UpdateLink(DWORD, BOOL, BOOL) override {
    calls.push_back("UpdateLink");
    return S_OK;
  }
  HRESULT CancelLink(DWORD) override {
    calls.push_back("CancelLink");
    return E_NOTIMPL;
  }
  HRESULT GetLastUpdate(DWORD, FILETIME*) override { return S_OK; }
};
