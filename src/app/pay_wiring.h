#pragma once

// The purchase flow between the store, the pay routes, the payment sandbox, the game server's pay check and
// check-in gifts, the title's channel login and the monthly card; the redeem codes of the store and the options.
void ConnectPay();
