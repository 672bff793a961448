// WebKit for the page's tests: WebKitGTK's MiniBrowser in automation mode
// (or VALKARON_MINIBROWSER), started by Debian's WebKitWebDriver (or
// VALKARON_WEBKIT_DRIVER) for a session of selenium-webdriver. MiniBrowser
// has no headless mode: without a DISPLAY it gets an Xvfb of its own. Its
// pages are webdriver-page.mjs's, one at a time in the session's window.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { Builder, Capabilities } from 'selenium-webdriver';

import { openWebDriverPage } from './webdriver-page.mjs';

const DRIVER = process.env.VALKARON_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';

// MiniBrowser lives in the WebKitGTK library's folder, named by the API
// version: /usr/lib/<triplet>/webkit2gtk-4.1/MiniBrowser on Debian 12.
function miniBrowser() {
  if (process.env.VALKARON_MINIBROWSER) return process.env.VALKARON_MINIBROWSER;
  for (const triplet of readdirSync('/usr/lib')) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      const binary = join('/usr/lib', triplet, api, 'MiniBrowser');
      if (existsSync(binary)) return binary;
    }
  }
  return null;
}

export const webkitInstalled = () => existsSync(DRIVER) && miniBrowser() !== null;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on a display that it picks itself; resolves to {display, process}.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let told = '';
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    xvfb.stdio[3].on('data', (chunk) => {
      told += chunk;
      if (told.includes('\n')) resolve({ display: `:${told.trim()}`, process: xvfb });
    });
  });
}

// Waits until the driver answers on its port.
async function driverReady(url, process) {
  const deadline = Date.now() + 20000;
  for (;;) {
    if (process.exitCode !== null) throw new Error(`${DRIVER} ended with ${process.exitCode}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error(`${DRIVER} did not answer at ${url}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill();
  });
}

// Resolves to {name, version, open(url), close()}.
export async function launchWebKit() {
  const started = [];
  try {
    const env = { ...process.env, NO_AT_BRIDGE: '1' };
    if (!env.DISPLAY) {
      const xvfb = await startXvfb();
      started.push(xvfb.process);
      env.DISPLAY = xvfb.display;
    }
    const port = await freePort();
    const driverProcess = spawn(DRIVER, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
    started.push(driverProcess);
    const url = `http://127.0.0.1:${port}`;
    await driverReady(url, driverProcess);

    const capabilities = new Capabilities();
    capabilities.set('browserName', 'MiniBrowser');
    capabilities.set('webkitgtk:browserOptions', { binary: miniBrowser(), args: ['--automation'] });
    const driver = await new Builder().usingServer(url).withCapabilities(capabilities).build();
    const session = await driver.getCapabilities();
    await driver.manage().setTimeouts({ script: 60000 });
    await driver.manage().window().setRect({ width: 1280, height: 800 });
    return {
      name: 'WebKit',
      version: `${session.getBrowserName()} ${session.getBrowserVersion()}`,
      open: (pageUrl) => openWebDriverPage(driver, pageUrl),
      async close() {
        try {
          await driver.quit();
        } finally {
          for (const child of started.reverse()) await stop(child);
        }
      },
    };
  } catch (error) {
    for (const child of started.reverse()) await stop(child);
    throw error;
  }
}
