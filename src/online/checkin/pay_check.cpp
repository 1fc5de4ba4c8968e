/*
 * Talks to the game server about payments and receipts, with one routine for each kind of request.
 * A prepay ends in _prepay_finished, a pay check in _buy_succeeded and the stored paid total, and
 * a receipt in the sent mark of the store. CloudSave::_check_pay_cd spaces the checks out. The
 * functions _pay_title and _pay_price have to be set before a real prepay, since their defaults
 * give the bare id and a price of 0.
 */
#include "online/checkin/pay_check.h"

#include "core/data_control.h"
#include "core/test_bed.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/system/application.h"

void PayCheck::GetWXPrepay(const std::string& buy_id, const std::string& /*body_desc*/, int /*cost*/) {
    Start(GetWXPrepayAsyc(buy_id));
}

// The id is taken by value, because the routine reads it after a wait, when the caller's string
// may be gone.
Routine PayCheck::GetWXPrepayAsyc(std::string buy_id) {
    co_await Seconds(_prepay_wait);
    CloudSave& cloud = *CloudSave::Instance();
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID())
        .Add("buy_id", buy_id)
        .Add("buy_title", _pay_title(buy_id))
        .Add("price", _pay_price(buy_id));
    const ServerReply reply = co_await cloud.Post(cloud.ServiceUrl("wxpay2/prepay2"), form, eSigning::Signed);
    Prepay prepay{};
    if (reply.Succeeded()) {
        prepay[0] = buy_id;
        const char* names[] = {"appid", "partnerid", "prepayid", "package", "noncestr", "timestamp", "sign"};
        // Slot 0 holds the product id, so each name lands one place further on: "partnerid", at 1
        // in `names`, goes to prepay[2].
        for (size_t i = 0; i < 7; ++i) prepay[i + 1] = reply.Text(names[i]);
    }
    // Emitted on failure too, with eight empty texts, so that the listener hears the end of each
    // prepay that was answered or failed.
    _prepay_finished.Emit(prepay);
}

void PayCheck::CheckPay() {
    CloudSave& cloud = *CloudSave::Instance();
    if (cloud._check_pay_cd <= 0) {
        cloud._check_pay_cd = kCheckPayCooldown;
        Start(CheckPayAsyc(0));
    } else {
        // The time left becomes the delay: with 12 seconds to go, the check starts after 12
        // seconds plus the short random wait.
        Start(CheckPayAsyc(cloud._check_pay_cd));
    }
}

Routine PayCheck::CheckPayAsyc(float delay) {
    const RunningPlatform platform = application::Platform();
    if (platform == RunningPlatform::IPhone) co_return;
    // The editor checks payments only while it stands in for an Android device.
    if (platform == RunningPlatform::Editor && !TestBed::Instance()->_android_editor) co_return;
    if (delay > 0) co_await Seconds(delay);
    // A wait, not a roll of the game: it must not move the seeded stream.
    co_await Seconds(Random::Cosmetic().Range(_check_wait_min, _check_wait_max));
    CloudSave& cloud = *CloudSave::Instance();
    const ServerReply reply = co_await cloud.Post(
        cloud.ServiceUrl("wxpay2/checkpay"), SignedFormPost().Add("uuid", DataControl::GetUUID()), eSigning::Signed);
    if (!reply.ok()) co_return;  // the frame has logged it
    // A product is granted only with code 0 and a "buy_item" together; the paid total below is
    // taken whatever the code is.
    if (reply.HasCode() && reply.Has("buy_item") && reply.Code() == 0) _buy_succeeded.Emit(reply.Text("buy_item"));
    if (reply.Has("totalpay")) DataControl::SetTotalPay(Truncate<int>(reply.Number("totalpay")));
}

void PayCheck::AddReceipt(const std::string& receipt) {
    if (DataControl::HaveUUID()) Start(AddReceiptAsyc("AddReceipt", receipt));
}

void PayCheck::AddReceiptData(const std::string& receipt) {
    if (DataControl::HaveUUID()) Start(AddReceiptAsyc("AddReceiptData", receipt));
}

void PayCheck::TestAddReceipt() {
    AddReceipt("Vellmoor_TestReceipt");
}

void PayCheck::TestAddReceiptData() {
    AddReceiptData("Vellmoor_TestReceiptData");
}

void PayCheck::TestWXPrepay() {
    Start(TestWXPrepayAsyc());
}

Routine PayCheck::TestWXPrepayAsyc() {
    CloudSave& cloud = *CloudSave::Instance();
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID())
        .Add("buy_id", "Vellmoor_FirstBuy6")
        .Add("total_fee", 600)
        .Add("result_code", "SUCCESS");
    const ServerReply reply = co_await cloud.Post(cloud.ServiceUrl("wxpay2/prepay_result2"), form, eSigning::Unsigned);
    // The frame has logged a transfer error; the answer's code is all that is kept.
    if (reply.ok()) LogDebug("pay check: the test notification was answered with code {}", reply.Code());
}

Routine PayCheck::AddReceiptAsyc(std::string name, std::string receipt) {
    CloudSave& cloud = *CloudSave::Instance();
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID()).Add("receipt", receipt);
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl(name), form, eSigning::Signed);
    // The mark is set only after the server has accepted the receipt; a failure leaves it as it
    // was.
    if (reply.Succeeded()) DataControl::SetReceiptSended(true);
}
