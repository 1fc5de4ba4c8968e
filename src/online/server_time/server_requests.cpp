// The five small things that the game server is asked without a signature: its time, whether it is offline, its
// notice, whether an app store is reviewing the game, and the questions players ask most.
#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "online/frame/cloud_save.h"
#include "online/server_time/faq_dlg.h"
#include "platform/base/numbers.h"
#include "platform/system/application.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"

namespace {

bool OnIos() {
    return application::Platform() == RunningPlatform::IPhone;
}

}  // namespace

void CloudSave::RefreshCurTime() {
    Start(RefreshCurTimeAsyc());
}

Routine CloudSave::RefreshCurTimeAsyc() {
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID());
    const ServerReply reply = co_await Post(ServiceUrl("gettime/curTime"), form, eSigning::Unsigned);
    if (!reply.ok()) co_return;
    OfflineManager::Instance()->SetCurTime(reply.text);
}

void CloudSave::RefreshSvrOffline() {
    Start(RefreshSvrOfflineAsyc());
}

Routine CloudSave::RefreshSvrOfflineAsyc() {
    co_await Seconds(2);
    const std::string name = OnIos() ? "getsvroffline/IsOffIOS" : "getsvroffline/IsOffAndroid";
    const ServerReply reply = co_await Post(ServiceUrl(name, true), SignedFormPost(), eSigning::Unsigned);
    // Anything but a plain "0" counts as offline, so that purchases are granted on the device.
    _svr_offline = !(reply.ok() && reply.text == "0");
}

void CloudSave::GetNotice() {
    Start(GetNoticeAsyc());
    Start(GetSHAsyc());
}

Routine CloudSave::GetNoticeAsyc() {
    co_await Seconds(2);
    const bool ios_notice = OnIos() || application::Platform() == RunningPlatform::Editor;
    const ServerReply reply = co_await Post(AccountUrl(ios_notice ? "GetNoticeIOS" : "GetNoticeAndroid"),
                                            SignedFormPost(), eSigning::Unsigned);
    if (reply.ok() && _notice_lb) _notice_lb->SetText(reply.text);
}

Routine CloudSave::GetSHAsyc() {
    const RunningPlatform platform = application::Platform();
    const bool android = platform == RunningPlatform::Android ||
                         (platform == RunningPlatform::Editor && TestBed::Instance()->_android_editor);
    if (android) {
        _sh = false;
        if (TitleControl* title = TitleControl::Instance()) title->SetSH(false);
        co_return;
    }
    co_await Seconds(2);
    SignedFormPost form;
    form.Add("ver", ShortestText(DataControl::Instance()->_game_version));
    const ServerReply reply = co_await Post(AccountUrl("GetSH"), form, eSigning::Unsigned);
    if (!reply.ok()) co_return;
    if (reply.Has("sh")) {
        _sh = reply.Number("sh") == 1;
        if (TitleControl* title = TitleControl::Instance()) title->SetSH(_sh);
    }
    if (reply.Has("cur_time")) OfflineManager::Instance()->ExternalGetTime(reply.Text("cur_time"));
}

void CloudSave::GetFAQ() {
    Start(GetFAQAsyc());
}

Routine CloudSave::GetFAQAsyc() {
    co_await Seconds(0.5f);
    const ServerReply reply = co_await Post(ServiceUrl("getstatic/GetFAQ"), SignedFormPost(), eSigning::Unsigned);
    if (!reply.ok() || !reply.Has("count")) co_return;
    // A reply may say any count: the loop stops at a bound, and the gaps cost nothing.
    const int count = std::min(Truncate<int>(reply.Number("count")), kMaxFaqCount);
    std::vector<FAQData> faq_list;
    for (int i = 1; i <= count; ++i) {
        const std::string q = "q" + std::to_string(i), a = "a" + std::to_string(i);
        if (reply.Has(q) && reply.Has(a)) faq_list.emplace_back(reply.Text(q), reply.Text(a));
    }
    if (faq_list.empty()) co_return;
    if (FAQDlg* dlg = FAQDlg::Instance()) dlg->InitFAQ(faq_list);
}
