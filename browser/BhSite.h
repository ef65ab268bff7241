// TBhSite: the one COM object through which the embedded browser talks to its
// host control. It is the browser's client and in-place site (with a minimal
// frame) and answers the document-host interfaces — context menus, host
// information, key strokes, commands and script errors, services, drops,
// downloads, new windows, authentication, focus, zoom and window moves — and
// the ambient properties, from the options and events of its
// TCustomBrowserHost. It is reference counted on its own: when the host goes
// first it is detached and every later call gets a neutral answer.
#pragma once

#include <windows.h>
#include <docobj.h>
#include <downloadmgr.h>
#include <mshtmhst.h>
#include <oleidl.h>
#include <servprov.h>
#include <shobjidl.h>
#include <urlmon.h>

#include <atomic>

#include "framework/Handles.h"

namespace ad::browser {

// One COM object takes every callback the embedded browser makes to its host, and one set of
// members serves all of them. It starts with a single reference that its creator owns. It keeps a
// raw pointer to the host that Detach clears, so code reading Host() must allow for null once the
// host has gone. OfferProtocol adds the two protocol interfaces to what the site answers. Between
// the protocol's Start and Terminate the site keeps the sink and bind info it was given, and
// Detach drops them early. Invoke, ShowContextMenu and the four window-move methods hand off to
// private helpers.
class TCustomBrowserHost;

// The behaviour-namespace host interface (declared here so that the whole
// HTML object model need not be included).
struct IHostBehaviorInit : public IUnknown {
    // This is the only method beyond IUnknown, so a caller holding this interface reaches the
    // site's override through the first slot after Release.
    virtual HRESULT STDMETHODCALLTYPE PopulateNamespaceTable() = 0;
};

// The identifiers of the interfaces the site answers.
extern const IID IID_BhAuthenticate, IID_BhZoomEvents, IID_BhHostBehaviorInit, IID_BhOMWindowServices,
    IID_BhDownloadManager, IID_BhProtectFocus, IID_BhNewWindowManager, IID_BhServiceProvider,
    IID_BhOleCommandTarget, IID_BhDropTarget, IID_BhDocHostUIHandler2, IID_BhDocHostUIHandler,
    IID_BhDocHostShowUI, IID_BhDispatch, IID_BhInternetProtocolRoot, IID_BhInternetProtocol;
// The command groups Exec knows.
extern const GUID CGID_BhShellDocView, CGID_BhDocHostCommandHandler;

// Each base brings its own vtable pointer, so casting this to one base gives a different address
// from casting to another. An interface pointer handed out must be cast to the matching base. The
// class is final and its destructor private, so it cannot live on the stack or be deleted from
// outside; only its own members can destroy it.
class TBhSite final : public IOleClientSite,
                      public IOleInPlaceSite,
                      public IOleInPlaceFrame,
                      public IDocHostUIHandler2,
                      public IDocHostShowUI,
                      public IOleCommandTarget,
                      public IServiceProvider,
                      public IDropTarget,
                      public IAuthenticate,
                      public IZoomEvents,
                      public IHostBehaviorInit,
                      public IHTMLOMWindowServices,
                      public IDownloadManager,
                      public IProtectFocus,
                      public INewWindowManager,
                      public IDispatch,
                      public IInternetProtocol {
public:
    // Made with one reference, held by the caller.
    explicit TBhSite(TCustomBrowserHost* host);
    // Clearing host_ makes every later callback give its neutral answer. Releasing the sink and
    // bind info here, instead of waiting for Terminate, means a detached site no longer keeps the
    // browser's binding objects alive.
    void Detach() {
        host_ = nullptr;
        protocolSink_.Reset();
        bindInfo_.Reset();
    }
    // Answers IInternetProtocolRoot and IInternetProtocol from now on (the
    // browser host's pluggable protocol, BhProtocol.h).
    void OfferProtocol() { protocol_ = true; }
    // Null after Detach; any caller outside the class must check it before use.
    TCustomBrowserHost* Host() const { return host_; }
    // Reads the atomic counter once, so a concurrent AddRef or Release can change the value as
    // soon as it is returned.
    ULONG RefCount() const { return refs_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // Works on refs_, which already holds the creator's reference.
    ULONG STDMETHODCALLTYPE AddRef() override;
    // The destructor is private, so freeing the object when the count drops can only happen inside
    // a member such as this one.
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** ppmk) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleWindow (shared by the site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    // IOleInPlaceSite and IOleInPlaceFrame both derive from IOleWindow, so this override and
    // GetWindow each fill the slot in both vtables.
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override;

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT lprcPosRect) override;

    // IOleInPlaceUIWindow / IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override;
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override;
    // This is IOleInPlaceFrame's overload. The one taking a command group and command id, further
    // down, belongs to IDocHostUIHandler. Their parameter lists differ, so the two coexist as
    // overloads.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override;

    // IDocHostUIHandler2 (EnableModeless also serves the frame)
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                              IDispatch* pdispReserved) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                     IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                     IOleInPlaceUIWindow* pDoc) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    // IOleInPlaceFrame and IDocHostUIHandler both declare EnableModeless with the same signature,
    // so this single override fills both.
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                           WINBOOL fRameWindow) override;
    // The document-host overload, which also receives the command group and command id; the
    // frame's overload above takes only the message and a WORD.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** ppDispatch) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;
    HRESULT STDMETHODCALLTYPE GetOverrideKeyPath(LPOLESTR* pchKey, DWORD dw) override;

    // IDocHostShowUI
    HRESULT STDMETHODCALLTYPE ShowMessage(HWND hwnd, LPOLESTR lpstrText, LPOLESTR lpstrCaption, DWORD dwType,
                                          LPOLESTR lpstrHelpFile, DWORD dwHelpContext, LRESULT* plResult) override;
    HRESULT STDMETHODCALLTYPE ShowHelp(HWND hwnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                                       IDispatch* pDispatchObjectHit) override;

    // IOleCommandTarget
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* pguidCmdGroup, ULONG cCmds, OLECMD prgCmds[],
                                          OLECMDTEXT* pCmdText) override;
    // The command groups it recognises are the two GUIDs declared at the top of the header.
    HRESULT STDMETHODCALLTYPE Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt, VARIANT* pvaIn,
                                   VARIANT* pvaOut) override;

    // IServiceProvider
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppv) override;

    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                        DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

    // IAuthenticate
    HRESULT STDMETHODCALLTYPE Authenticate(HWND* phwnd, LPWSTR* pszUsername, LPWSTR* pszPassword) override;
    // IZoomEvents
    HRESULT STDMETHODCALLTYPE OnZoomPercentChanged(ULONG ulZoomPercent) override;
    // IHostBehaviorInit
    HRESULT STDMETHODCALLTYPE PopulateNamespaceTable() override;
    // IHTMLOMWindowServices
    HRESULT STDMETHODCALLTYPE moveTo(LONG x, LONG y) override;
    HRESULT STDMETHODCALLTYPE moveBy(LONG x, LONG y) override;
    HRESULT STDMETHODCALLTYPE resizeTo(LONG x, LONG y) override;
    HRESULT STDMETHODCALLTYPE resizeBy(LONG x, LONG y) override;
    // IDownloadManager
    HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                       BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                       UINT uiCP) override;
    // IProtectFocus
    HRESULT STDMETHODCALLTYPE AllowFocusChange(WINBOOL* pfAllow) override;
    // INewWindowManager
    HRESULT STDMETHODCALLTYPE EvaluateNewWindow(LPCWSTR pszUrl, LPCWSTR pszName, LPCWSTR pszUrlContext,
                                                LPCWSTR pszFeatures, WINBOOL fReplace, DWORD dwFlags,
                                                DWORD dwUserActionTime) override;

    // IDispatch (ambient properties)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    // The ambient properties go through InvokeAmbient, which receives everything here except riid,
    // lcid, the exception info and the argument-error pointer.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    // IInternetProtocolRoot / IInternetProtocol (BhProtocol.cpp)
    HRESULT STDMETHODCALLTYPE Start(LPCWSTR szUrl, IInternetProtocolSink* pOIProtSink, IInternetBindInfo* pOIBindInfo,
                                    DWORD grfPI, HANDLE_PTR dwReserved) override;
    // Reached only when QueryInterface answered the protocol interfaces, which happens only after
    // OfferProtocol.
    HRESULT STDMETHODCALLTYPE Continue(PROTOCOLDATA* pProtocolData) override;
    HRESULT STDMETHODCALLTYPE Abort(HRESULT hrReason, DWORD dwOptions) override;
    // Ends the period during which protocolSink_ and bindInfo_ are held. Detach also releases
    // them, so after a detach these fields may already be empty.
    HRESULT STDMETHODCALLTYPE Terminate(DWORD dwOptions) override;
    HRESULT STDMETHODCALLTYPE Suspend() override;
    HRESULT STDMETHODCALLTYPE Resume() override;
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE LockRequest(DWORD dwOptions) override;
    HRESULT STDMETHODCALLTYPE UnlockRequest() override;

private:
    // Defaulted, so destruction releases protocolSink_ and bindInfo_ through their ComPtr
    // destructors. host_ is not touched, because the site does not own the host.
    ~TBhSite() = default;
    // Receives only the parts of the Invoke call that ambient properties need.
    HRESULT InvokeAmbient(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult);
    // Receives the ShowContextMenu arguments except the reserved dispatch pointer.
    HRESULT ShowOwnMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved);
    // The two flags give four combinations, as many as the window-move methods above, which share
    // this one helper.
    HRESULT MoveParentForm(LONG x, LONG y, bool relative, bool size);

    // Starts at 1 so the creator's reference is counted without a separate AddRef. It is atomic so
    // that AddRef and Release running on different threads never lose an update.
    std::atomic<ULONG> refs_{1};
    // Not owned and not reference counted. Detach sets it to null, and every member must test it
    // before calling the host.
    TCustomBrowserHost* host_;
    // False until OfferProtocol; while false, the protocol interfaces are not answered.
    bool protocol_ = false;
    // What the protocol's Start was given (kept until Terminate).
    ComPtr<IInternetProtocolSink> protocolSink_;
    // Like protocolSink_, released either when the protocol ends or by Detach, whichever comes
    // first.
    ComPtr<IInternetBindInfo> bindInfo_;
};

}  // namespace ad::browser
