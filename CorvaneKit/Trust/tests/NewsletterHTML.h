#pragma once
// Newsletter bodies as marketing and sales tools send them, written once for the privacy shield's
// tests and its benchmark.
#include <string>

namespace corvane::testing {

// A shop's weekly newsletter from a marketing platform: an open pixel, click-tracked buttons,
// links with campaign parameters, a search redirect and a product image that must stay.
inline const std::string kShopNewsletter = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>This week at Northwind Outfitters</title></head>
<body style="margin:0;padding:0;background:#f4f4f4">
<table role="presentation" width="100%" cellpadding="0" cellspacing="0">
<tr><td align="center">
  <a href="https://www.northwind-outfitters.example/?utm_source=newsletter&amp;utm_medium=email&amp;utm_campaign=week-42">
    <img src="https://cdn.northwind-outfitters.example/img/logo.png" width="180" height="48" alt="Northwind Outfitters">
  </a>
</td></tr>
<tr><td class="hero">
  <h1>Autumn layers are here</h1>
  <p>Our new merino range is in stock. <a href="https://www.northwind-outfitters.example/merino?color=grey&amp;utm_content=hero&amp;fbclid=IwAR2xYz">Shop merino</a></p>
  <img src="https://cdn.northwind-outfitters.example/img/merino.jpg" width="600" height="400" alt="Merino jumper">
</td></tr>
<tr><td>
  <a class="button" href="https://northwind.us5.list-manage.com/track/click?u=8f2a&amp;id=19bc&amp;e=5d1c">See the lookbook</a>
  <a href="https://www.google.com/url?q=https://blog.northwind-outfitters.example/care-guide?utm_source%3Dgoogle&amp;sa=D">Read our care guide</a>
</td></tr>
<tr><td class="footer">
  <p>You received this because you subscribed at northwind-outfitters.example.</p>
  <a href="https://northwind-outfitters.us5.list-manage.com/unsubscribe?u=8f2a&amp;id=19bc">Unsubscribe</a>
  <a href="mailto:help@northwind-outfitters.example?subject=Question">help@northwind-outfitters.example</a>
</td></tr>
</table>
<img src="https://northwind.us5.list-manage.com/track/open.php?u=8f2a&amp;id=19bc&amp;e=5d1c" height="1" width="1" alt="">
</body></html>
)html";

// A sales follow-up sent through a read-receipt tool, with a phishing-style link whose text
// names one site while it opens another, a social link shim and a Safe Links wrapper.
inline const std::string kSalesFollowUp = R"html(<div dir="ltr">
<p>Hi Sam,</p>
<p>Following up on our call. The proposal is on our portal:
<a href="http://portal-login.example.net/session?id=77">www.paypal.com/signin</a></p>
<p>Case study: <a HREF="https://l.facebook.com/l.php?u=https%3A%2F%2Fwww.contoso-analytics.example%2Fcase%3Futm_campaign%3Dfb&amp;h=AT0x">contoso-analytics.example</a></p>
<p>Shared from Outlook:
<a href='https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fdocs.contoso-analytics.example%2Fpricing%3Fgclid%3Dabc%26plan%3Dteam&amp;data=05%7C01'>pricing</a></p>
<p>Best,<br>Jordan</p>
<IMG SRC="//t.yesware.com/t/ab12/open.gif" STYLE="display: none" ALT="">
<img src="https://mailtrack.io/trace/mail/3f1e.png?u=1" width="0" height="0">
</div>
)html";

// A writer's digest: a spacer that is not tiny enough, an embedded image, a click-tracking
// host prefix, and a link list whose text repeats one mismatch.
inline const std::string kWritersDigest = R"html(<html><body>
<img src="cid:header@digest" width="1" height="1">
<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" width="1" height="1">
<img src="https://substack.example.com/img/spacer.png" width="1">
<img src="https://img.writers-digest.example/banner.jpg" style="opacity: 0.5">
<ul>
<li><a href="https://click.writers-digest.example/c/abc123?e=1">Essay of the week</a></li>
<li><a href="https://news.example.org/story?id=5&amp;ref_=digest&amp;UTM_Source=digest">news.example.org</a></li>
<li><a href="https://other.example.com/a">https://shop.example.co.uk/deals</a></li>
<li><a href="https://other.example.com/b">shop.example.co.uk</a></li>
</ul>
<img src="https://img.writers-digest.example/t.gif?u=9" style="border:0;opacity:0">
</body></html>
)html";

}  // namespace corvane::testing
