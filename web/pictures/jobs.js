// The pictures' work, a piece at a time: each piece runs in a task of its
// own, after whatever the page is doing now, so that the page answers
// keys and draws frames between the pieces.
export function createJobs() {
  const queue = [];
  const channel = new MessageChannel();
  let settle = null;
  let idle = Promise.resolve();

  const finish = () => {
    settle?.();
    settle = null;
  };
  channel.port1.onmessage = () => {
    const job = queue.shift();
    try {
      job?.();
    } catch (error) {
      console.error('the pictures failed:', error);
    }
    if (queue.length > 0) channel.port2.postMessage(null);
    else finish();
  };

  return {
    // Runs job() in a task of its own, after the jobs before it.
    later(job) {
      queue.push(job);
      if (queue.length === 1 && settle === null) {
        idle = new Promise((resolve) => {
          settle = resolve;
        });
        channel.port2.postMessage(null);
      }
    },
    // Drops the jobs not yet run.
    clear() {
      queue.length = 0;
    },
    // Resolves once every job so far has run.
    done() {
      return settle === null ? Promise.resolve() : idle;
    },
  };
}
