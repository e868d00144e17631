// AI apps against the app's MCP host: the official MCP TypeScript SDK's stdio client starts
// corvane-mcp, which reaches the host (aiaccess_test_host) over the socket.
//
//   node host-client.mjs <fixtures/mcp folder> <corvane-mcp> <aiaccess_test_host> [scenario]
//
// Scenarios: basics (the default), leaving (apps that go while their panel is open or queued),
// silent (bridges that never initialize), elsewhere (a script of the same name in another folder,
// and a changed script). Everything happens in a private runtime and data folder. Exits 0 when
// every check holds.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

const [fixtures, bridge, hostProgram, scenario = 'basics'] = process.argv.slice(2);
const sdk = createRequire(path.join(fixtures, 'package.json'));
const load = async (name) => import(pathToFileURL(sdk.resolve(name)).href);
const { Client } = await load('@modelcontextprotocol/sdk/client/index.js');
const { StdioClientTransport, getDefaultEnvironment } = await load('@modelcontextprotocol/sdk/client/stdio.js');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-mcp-host-'));
const runtime = path.join(scratch, 'run');
fs.mkdirSync(runtime, { mode: 0o700 });
fs.mkdirSync(path.join(scratch, 'home'));
const env = { ...getDefaultEnvironment(), HOME: path.join(scratch, 'home'), XDG_RUNTIME_DIR: runtime };

// The host, and a way to send it a command and wait for its "ok".
const host = spawn(hostProgram, [bridge, path.join(scratch, 'support')], { env, stdio: ['pipe', 'pipe', 'inherit'] });
const hostLines = readline.createInterface({ input: host.stdout });
const waiting = [];
const prompts = [];
const dismissed = [];
hostLines.on('line', (line) => {
  if (line.startsWith('prompt ')) prompts.push(line.slice(7));
  else if (line.startsWith('dismissed ')) dismissed.push(line.slice(10));
  else waiting.shift()?.(line);
});
const next = () => new Promise((resolve) => waiting.push(resolve));
const query = async (text) => {
  const reply = next();
  host.stdin.write(text + '\n');
  return reply;
};
const command = async (text) => assert.equal(await query(text), 'ok');
// Polls until `done` holds; the bound only keeps a fault from hanging the test.
async function waitUntil(done, what) {
  const deadline = Date.now() + 60_000;
  while (!(await done())) {
    if (Date.now() > deadline) throw new Error(`gave up waiting until ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function connect(name = 'host-test') {
  const transport = new StdioClientTransport({ command: bridge, args: [], env, stderr: 'pipe' });
  const client = new Client({ name, version: '1.0.0' });
  await client.connect(transport);
  return { client, transport };
}

const toolNames = async (client) => (await client.listTools()).tools.map((tool) => tool.name).sort();
const textOf = (result) => result.content.map((item) => item.text).join('');

async function basics() {
  // A new app: the person allows metadata only; it sees the metadata tools.
  await command('answer readMetadata');
  const first = await connect();
  assert.equal(prompts.length, 1);
  assert.match(prompts[0], /^Allow “.*” to use your mail\?$/);
  assert.deepEqual(await toolNames(first.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  const listed = await first.client.callTool({ name: 'list_mailboxes', arguments: {} });
  assert.notEqual(listed.isError, true);

  // The same app again is known: no panel.
  const second = await connect();
  assert.equal(prompts.length, 1);
  assert.deepEqual(await toolNames(second.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  await second.client.close();

  // 120 metadata calls a minute; the clock the test moves opens the window again.
  for (let i = 1; i < 120; i++) {
    const result = await first.client.callTool({ name: 'list_messages', arguments: {} });
    assert.notEqual(result.isError, true, `call ${i}`);
  }
  const limited = await first.client.callTool({ name: 'list_messages', arguments: {} });
  assert.equal(limited.isError, true);
  assert.match(textOf(limited), /^Too many requests\. Try again in \d+ seconds\.$/);
  await command('advance 61');
  assert.notEqual((await first.client.callTool({ name: 'list_messages', arguments: {} })).isError, true);

  // The app lock refuses calls and hides the tools; a new connection is refused.
  await command('lock');
  // (The session offers only the tools the host lists, and while locked it lists none.)
  await assert.rejects(first.client.callTool({ name: 'list_mailboxes', arguments: {} }), /Unknown or disabled tool/);
  assert.deepEqual(await toolNames(first.client), []);
  await assert.rejects(connect(), /This app isn't allowed to use Corvane/);
  await command('unlock');
  assert.deepEqual(await toolNames(first.client), ['list_mailboxes', 'list_messages', 'search_messages']);

  // The kill switch closes the session.
  const closed = new Promise((resolve) => { first.transport.onclose = resolve; });
  await command('kill');
  await closed;
  await assert.rejects(first.client.callTool({ name: 'list_mailboxes', arguments: {} }));
}

// Four bridges of one app ask and go while their panels are open or queued; a fifth is turned
// away for asking too often. Their requests are withdrawn with them, nobody is remembered as
// refused, and the same app asking again later is shown its panel at once.
async function leaving() {
  const apps = [];
  for (let i = 0; i < 4; i++) {
    const transport = new StdioClientTransport({ command: bridge, args: [], env, stderr: 'pipe' });
    const client = new Client({ name: `leaving-${i}`, version: '1.0.0' });
    const entry = { transport, settled: false, error: null };
    entry.connecting = client.connect(transport).then(
      () => { entry.settled = true; },
      (error) => { entry.settled = true; entry.error = error; });
    apps.push(entry);
  }
  await waitUntil(async () => (await query('panels')) === 'open 1 queued 2', 'one panel is open and two wait');
  await waitUntil(async () => apps.some((app) => app.settled), 'the fourth app is turned away');
  const turnedAway = apps.find((app) => app.settled);
  assert.match(String(turnedAway.error), /This app asked to use Corvane too often\. Try again in \d+ seconds\./);
  assert.equal(prompts.length, 1);

  for (const app of apps) await app.transport.close();
  await waitUntil(async () => (await query('panels')) === 'open 0 queued 0', 'every request is withdrawn');
  assert.deepEqual(dismissed, prompts);
  for (const app of apps) await app.connecting;
  assert.equal(await query('live'), '0');

  await command('advance 601');
  await command('answer readMetadata');
  const back = await connect('leaving-again');
  assert.equal(prompts.length, dismissed.length + 1);
  assert.deepEqual(await toolNames(back.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  await back.client.close();
}

// Eight bridges connect and say nothing: a ninth app is told why it can't connect, and once the
// silent ones are let go it connects.
async function silent() {
  const silentOnes = [];
  for (let i = 0; i < 8; i++) {
    const child = spawn(bridge, [], { env, stdio: ['pipe', 'pipe', 'ignore'] });
    silentOnes.push({ child, exited: new Promise((resolve) => child.on('exit', (code) => resolve(code))) });
  }
  await waitUntil(async () => (await query('live')) === '8', 'eight bridges are connected');
  await assert.rejects(connect('ninth'), /Too many AI apps are connected to Corvane \(8 at most\)\. Close one of them, then try again\./);
  for (const { exited } of silentOnes) assert.equal(await exited, 0);
  await waitUntil(async () => (await query('live')) === '0', 'the silent ones are gone');
  await command('answer readMetadata');
  const ninth = await connect('ninth');
  assert.deepEqual(await toolNames(ninth.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  await ninth.client.close();
}

// The same script name run from another folder is another app, and so is the same script after
// it changed; the same file again is known.
async function elsewhere() {
  const source = `
    import path from 'node:path';
    import { createRequire } from 'node:module';
    import { pathToFileURL } from 'node:url';
    const [fixtures, bridge] = process.argv.slice(2);
    const sdk = createRequire(path.join(fixtures, 'package.json'));
    const load = async (name) => import(pathToFileURL(sdk.resolve(name)).href);
    const { Client } = await load('@modelcontextprotocol/sdk/client/index.js');
    const { StdioClientTransport } = await load('@modelcontextprotocol/sdk/client/stdio.js');
    const transport = new StdioClientTransport({ command: bridge, args: [], env: process.env, stderr: 'pipe' });
    const client = new Client({ name: 'same-name', version: '1.0.0' });
    try {
      await client.connect(transport);
      console.log(JSON.stringify((await client.listTools()).tools.length));
    } catch (error) {
      console.log(JSON.stringify(String(error)));
    }
    await client.close();
  `;
  const folders = ['one', 'two'].map((name) => path.join(scratch, name));
  for (const folder of folders) {
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'mail-app.mjs'), source);
  }
  // Run as typed by hand: the file name alone, from the folder it lies in.
  const run = (folder) => new Promise((resolve, reject) => {
    const child = spawn(process.execPath, ['mail-app.mjs', fixtures, bridge], { cwd: folder, env, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.on('error', reject);
    child.on('exit', () => resolve(JSON.parse(out.trim())));
  });

  await command('answer readMetadata');
  assert.equal(await run(folders[0]), 3);
  assert.equal(prompts.length, 1);
  assert.equal(await run(folders[0]), 3);
  assert.equal(prompts.length, 1);

  await command('decline');
  assert.match(await run(folders[1]), /This app isn't allowed to use Corvane/);
  assert.equal(prompts.length, 2);

  fs.appendFileSync(path.join(folders[0], 'mail-app.mjs'), '\n// changed\n');
  await command('answer readMetadata');
  assert.equal(await run(folders[0]), 3);
  assert.equal(prompts.length, 3);
}

const scenarios = { basics, leaving, silent, elsewhere };
let failed = false;
try {
  assert.equal(await next(), 'ready');
  assert.ok(scenarios[scenario], `no scenario ${scenario}`);
  await scenarios[scenario]();
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  host.stdin.end();
  host.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
