#pragma once

// Notices, banners and push notifications as the application sees them. This build has no
// promotion service, so there is never a banner to show and nothing registers for pushes.

class NoticeModule {
public:
    static void initNotice() {}
    static void suspend() {}
    static void resume() {}
    static void show() {}
    static void hide() {}
    static void destroy() {}
};

class PushNotification {
public:
    static void startPushNotification() {}
    static void suspend() {}
    static void resume() {}
};
