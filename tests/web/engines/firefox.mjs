// Headless Firefox ESR for the page's tests: Debian's firefox-esr (or
// VALKARON_FIREFOX) driven by puppeteer-core over WebDriver BiDi, with a
// fresh profile each launch that puppeteer removes again on close. The
// profile keeps the browser off the network: no updates, telemetry,
// captive-portal or connectivity probes, remote settings or prefetching.
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

import { openPage } from '../chromium.mjs';

export const FIREFOX = process.env.VALKARON_FIREFOX ?? '/usr/bin/firefox-esr';

// Added to the preferences that puppeteer writes for automation (which
// already turn off updates, Normandy, safe browsing, health reports and the
// blocklist's server).
const QUIET = {
  'app.update.auto': false,
  'app.update.enabled': false,
  'app.shield.optoutstudies.enabled': false,
  'browser.discovery.enabled': false,
  'browser.newtabpage.activity-stream.feeds.telemetry': false,
  'browser.newtabpage.activity-stream.telemetry': false,
  'browser.ping-centre.telemetry': false,
  'browser.region.network.url': '',
  'browser.region.update.enabled': false,
  'browser.safebrowsing.provider.google4.updateURL': '',
  'browser.safebrowsing.provider.mozilla.updateURL': '',
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.blocklist.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'media.gmp-gmpopenh264.enabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.predictor.enabled': false,
  'network.prefetch-next': false,
  'network.trr.mode': 5,
  'toolkit.telemetry.archive.enabled': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.server': '',
  'toolkit.telemetry.unified': false,
  // puppeteer loosens the same-origin rule for file: pages; a learner's
  // Firefox keeps it, and so does this one.
  'security.fileuri.strict_origin_policy': true,
};

export const firefoxInstalled = () => existsSync(FIREFOX);

// Resolves to {name, version, open(url, options), close()}: open() is
// chromium.mjs's openPage on this browser.
export async function launchFirefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    extraPrefsFirefox: QUIET,
    env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' },
  });
  return {
    name: 'Firefox',
    version: await browser.version(),
    open: (url, options = {}) => openPage(browser, url, options),
    close: () => browser.close(),
  };
}
